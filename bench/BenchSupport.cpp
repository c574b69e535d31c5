/*
 * Measures the process through Linux /proc and getrusage, runs outside commands and makes test
 * inputs. Two endless, seeded, read-only devices, one of random bytes and one of word text, feed
 * makeLargeDossier, which streams one document per row into blobs sized beforehand, and
 * writeRandomFile, which copies random bytes to disk in 1 MiB chunks. runBenchmarks has to be
 * main's body so that a QApplication exists before any benchmark runs.
 */
#include "BenchSupport.h"

#include "dossier/Passwords.h"
#include "store/BlobIo.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace bkd::bench {

namespace {
// Takes the first number after key on its line and turns kB into bytes: "VmRSS:   12345 kB" gives
// 12641280. Gives 0 when the file will not open, the key is absent or no number parses.
qint64 statusValue(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
    return 0;
}

// Endless random bytes, produced on demand.
class RandomDevice : public QIODevice {
public:
    explicit RandomDevice(quint32 seed) : m_gen(seed) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Whole 32-bit words come from fillRange, then one generate() per leftover byte: max 10 gives
    // two words and two bytes. Returning max every time means readers never reach an end.
    qint64 readData(char* data, qint64 max) override {
        qint64 words = max / 4;
        m_gen.fillRange(reinterpret_cast<quint32*>(data), words);
        for (qint64 i = words * 4; i < max; ++i)
            data[i] = char(m_gen.generate());
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QRandomGenerator m_gen;
};

// Endless text: words of two to ten letters drawn from a vocabulary of 400, as a report's
// prose deflates (zip -6 shrinks it to about a third).
class TextDevice : public QIODevice {
public:
    explicit TextDevice(quint32 seed) : m_gen(seed) {
        for (int i = 0; i < 400; ++i) {
            QByteArray word;
            for (int n = 2 + int(m_gen.bounded(9)); n > 0; --n)
                word += char('a' + m_gen.bounded(26));
            m_words.push_back(word + ' ');
        }
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    // m_at keeps the place in the current word across reads, so a word may be split: with max 5
    // and a fresh "abc ", four bytes come from it and one from the next word, leaving m_at at 1.
    // The empty starting word makes the first read draw one.
    qint64 readData(char* data, qint64 max) override {
        qint64 done = 0;
        while (done < max) {
            if (m_at == m_word.size()) {
                m_word = m_words[m_gen.bounded(int(m_words.size()))];
                m_at = 0;
            }
            const qint64 n = std::min<qint64>(max - done, m_word.size() - m_at);
            std::memcpy(data + done, m_word.constData() + m_at, std::size_t(n));
            done += n;
            m_at += n;
        }
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QRandomGenerator m_gen;
    std::vector<QByteArray> m_words;
    QByteArray m_word;
    qint64 m_at = 0;
};
} // namespace

qint64 residentBytes() {
    return statusValue("VmRSS:");
}
qint64 peakResidentBytes() {
    return statusValue("VmHWM:");
}

// User plus system time: 1 s 500000 µs and 250000 µs give 1.75.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Writing 5 sets the kernel's peak resident size (VmHWM) back to the current size; if the file
// will not open, nothing is reset.
void resetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Waits without a time limit; a failed start or a crash gives -1, and only standard error reaches
// this process's output.
int runCommand(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Everything goes in one transaction on a new file. Each blob is made as zeroblob(documentBytes),
// then filled in place by rowid from one device that runs on across rows, so documents differ.
// Kinds cycle by four, numbers run 1 to 10 and the year steps every 40 rows: row 85 gets
// 2002/2003.
bool makeLargeDossier(const QString& file, int rows, qint64 documentBytes, Content content) {
    QFile::remove(file);
    store::Database db(file);
    if (!db.open() || !store::createDossierSchema(db) || !db.execute("BEGIN"))
        return false;
    // The password hashed, as every dossier's is once the program has opened it.
    store::Statement identity(db, "INSERT INTO xy (user, passdb, a, jpt, pt, x, y, id, b1) VALUES "
                                  "('BUDI', :passdb, 'IDENTITAS DOSEN', 'UNIVERSITAS', 'UNIV', "
                                  "'2016/2017', 'Ganjil', '1', '1')");
    identity.bind("passdb", dossier::hashPassword(QStringLiteral("rahasia")));
    if (!identity.run())
        return false;
    const char* kinds[4] = {"KINERJA BIDANG PENDIDIKAN", "KINERJA BIDANG PENELITIAN",
                            "KINERJA BIDANG PENGABDIAN MASYARAKAT", "KINERJA PENUNJANG LAINNYA"};
    RandomDevice random(42);
    TextDevice text(42);
    QIODevice& source = content == Content::Text ? static_cast<QIODevice&>(text) : random;
    for (int i = 0; i < rows; ++i) {
        store::Statement st(db, "INSERT INTO xy (a, no, tahun, semester, b, m, n) VALUES "
                                "(:a, :no, :tahun, 'Ganjil', 'Kegiatan', 'bukti.pdf', "
                                "zeroblob(:size))");
        st.bind("a", QLatin1String(kinds[i % 4]))
            .bind("no", QString::number(i % 10 + 1))
            .bind("tahun", QStringLiteral("%1/%2").arg(2000 + i / 40).arg(2001 + i / 40))
            .bind("size", QString::number(documentBytes));
        if (!st.run() ||
            !store::writeBlob(db, "xy", "n", db.lastInsertRowId(), source, documentBytes))
            return false;
    }
    return db.execute("COMMIT").ok();
}

bool writeRandomFile(const QString& path, qint64 size, quint32 seed) {
    // A missing file has size 0, so asking for 0 bytes returns true without making one.
    if (QFileInfo(path).size() == size)
        return true;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    RandomDevice random(seed);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // 1 MiB at a time, the last chunk shorter: 2.5 MiB is written as 1, 1 and 0.5 MiB.
    for (qint64 done = 0; done < size; done += chunk.size()) {
        const qint64 n = std::min<qint64>(chunk.size(), size - done);
        if (random.read(chunk.data(), n) != n || out.write(chunk.constData(), n) != n)
            return false;
    }
    return true;
}

int runBenchmarks(int argc, char** argv) {
    // Set before the QApplication is built, since it picks its platform then; a value already in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

QString benchFolder() {
    QString folder = qEnvironmentVariable("BKD_BENCH_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/var/tmp/bkd-bench");
    QDir().mkpath(folder);
    return folder;
}

} // namespace bkd::bench
