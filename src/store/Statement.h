#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "Result.h"

struct sqlite3_stmt;

namespace bkd::store {

class Database;

// A prepared statement. Values are always bound, by name (":col"); results are read by column name,
// a NULL reading as empty text.
class Statement {
public:
    Statement(Database& db, const char* sql);
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const char* name, const QString& text);
    Statement& bindBlob(const char* name, const QByteArray& bytes);

    // Runs the statement and hands each row it finds to `row`, which reads it through this
    // statement's accessors. The result carries SQLite's error text (NoSpace for a full disk),
    // from preparing and binding too.
    Result forEach(const std::function<void()>& row);
    // Runs to completion (a write); the result as forEach gives it.
    Result run();
    // Makes the statement ready to run again with new values (the old ones are cleared).
    void reset();

    QString text(const char* column) const;
    QByteArray bytes(const char* column) const;
    qint64 integer(const char* column) const;
    int columnCount() const;
    QString columnName(int i) const;
    QString textAt(int i) const;
    // The value as stored (its SQLite type and its bytes, unconverted): two text or blob values
    // are equal in SQL's sense when both are.
    int typeAt(int i) const;
    QByteArrayView rawAt(int i) const;

private:
    bool ok() const { return m_stmt != nullptr && m_error.isEmpty(); }
    // Steps once; true while a row is available. An error ends the rows and is kept.
    bool next();
    Result result() const;
    void prepare(Database& db, const QByteArray& sql);
    bool m_full = false; // the last step failed for want of disk space
    int column(const char* name) const;
    int parameter(const char* name);
    std::vector<QByteArray> m_bound; // the text bound to each parameter, by its index

    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    mutable std::vector<std::pair<const char*, int>> m_columns; // names asked, and where they are
};

// A row read as texts by column name.
using TextRow = QHash<QString, QString>;
// Every row the statement finds, each column as text.
ResultOf<QList<TextRow>> readTextRows(Statement& st);

} // namespace bkd::store
