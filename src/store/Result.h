#pragma once

#include <QString>
#include <utility>

namespace bkd {

// What a service call came to: success, or why not, with the text of the error that caused it
// (SQLite's, the file system's, the package reader's). Windows choose their own message from the
// status and may show the error as the detail.
class [[nodiscard]] Result {
public:
    enum class Status {
        Ok,
        Incomplete,     // required values are missing
        NothingMatched, // no row (or file) to act on
        Unchanged,      // there was nothing to do
        Invalid,        // the input is not what it must be (not a picture, not a dossier ...)
        NoSpace,        // the disk has no room for it
        InUse,          // another running program holds it
        HeldElsewhere,  // a program on another computer holds it (or did, and is gone)
        Failed,         // the database, a file or the package failed
    };

    Result() = default;
    static Result success() { return Result(); }
    static Result failure(QString error) { return Result(Status::Failed, std::move(error)); }
    static Result with(Status status, QString error = {}) {
        return Result(status, std::move(error));
    }

    bool ok() const { return m_status == Status::Ok; }
    explicit operator bool() const { return ok(); }
    Status status() const { return m_status; }
    const QString& error() const { return m_error; }

private:
    Result(Status status, QString error) : m_status(status), m_error(std::move(error)) {}

    Status m_status = Status::Ok;
    QString m_error;
};

// A result that carries a value on success.
template <class T> class [[nodiscard]] ResultOf : public Result {
public:
    ResultOf(Result result) : Result(std::move(result)) {}
    ResultOf(T value) : m_value(std::move(value)) {}
    const T& value() const& { return m_value; }
    // From a temporary the value is moved out, so that `for (x : call().value())` and the like
    // hold their own copy rather than a reference into a result that is gone.
    T value() && { return std::move(m_value); }

private:
    T m_value{};
};

} // namespace bkd
