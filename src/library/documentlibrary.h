#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace veltrik {

// One document of the library as the library remembers it.
struct LibraryEntry {
    qint64 id = 0;
    QString name;           // unique within the library
    QString path;           // where it was read from
    qint64 size = 0;        // of the file, in bytes
    QDateTime modified;     // of the file, UTC
    QByteArray contentHash; // SHA-256 of the file's bytes, hex
    qint64 textLength = 0;  // of its text, in UTF-16 code units
};

// A document fingerprinted and packed, ready to be stored.
struct PreparedDocument {
    LibraryEntry entry;
    QByteArray body; // the text, packed
    QList<qint32> fingerprints;
};

// Sets the entry's text length; the costly part of adding, which may run on any thread.
PreparedDocument prepareDocument(LibraryEntry entry, const QString &text);

// True for a location that names a PostgreSQL server (postgresql:// or postgres://), not a file.
bool isConnectionString(const QString &location);

// The location as messages show it: a connection string without its password.
QString shownLibraryLocation(const QString &location);

// A library document sharing fingerprints with an article.
struct Candidate {
    qint64 id = 0;
    qint64 sharedFingerprints = 0;
};

// The document library: the documents' texts and their fingerprints (fingerprints.h) in an SQLite file or
// a PostgreSQL database, through Qt SQL. Both hold the same tables and answer the same queries; only the
// column types of the keys and texts differ. The fingerprint table is keyed by the fingerprint first, so
// that it can be spread over servers by it, and every query of it names the fingerprints it wants.
class DocumentLibrary {
public:
    // `location` is a file path (created when missing) or a postgresql:// connection string
    // (postgresql://user:password@host:port/database?option=value). Nullptr with the reason in `message`
    // when it cannot be opened or is no library.
    static std::unique_ptr<DocumentLibrary> open(const QString &location, QString *message);
    ~DocumentLibrary();
    DocumentLibrary(const DocumentLibrary &) = delete;
    DocumentLibrary &operator=(const DocumentLibrary &) = delete;

    // Every document, by name; nothing with error() set when the library cannot be read.
    std::optional<QList<LibraryEntry>> entries();

    // Stores the documents in one transaction: a new name is added, a known name gets the new content. The
    // caller has made sure no content hash is stored twice. False with error() set when it fails; then
    // nothing of the batch is stored.
    bool store(const QList<PreparedDocument> &documents);

    // Metadata (path, size, time) of a document whose content did not change.
    bool touch(const LibraryEntry &entry);

    // False with error() set when it fails; a name that is not there is no failure (`removed` says).
    bool remove(const QString &name, bool *removed);

    // The documents sharing the most of these fingerprints, the most first, at most `top` of them.
    std::optional<QList<Candidate>> candidates(const QList<qint32> &fingerprints, qsizetype top);

    std::optional<LibraryEntry> entry(qint64 id);
    std::optional<QString> text(qint64 id);

    QString error() const { return m_error; }

    struct Connection;

private:
    explicit DocumentLibrary(std::unique_ptr<Connection> connection);

    bool createTables();
    bool removeDocument(const LibraryEntry &entry);
    bool insertFingerprints(const std::vector<std::pair<qint32, qint64>> &rows);
    bool deleteFingerprints(qint64 id, const QList<qint32> &fingerprints);
    std::optional<LibraryEntry> entryNamed(const QString &name);
    bool failed(const QString &what, const QString &reason);

    std::unique_ptr<Connection> m_connection;
    QString m_error;
};

} // namespace veltrik
