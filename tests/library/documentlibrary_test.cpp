#include "documents/loader.h"
#include "library/documentlibrary.h"
#include "library/fingerprints.h"
#include "library/librarycheck.h"
#include "library/libraryindexing.h"
#include "support/localpostgres.h"
#include "support/writtenfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace veltrik {
namespace {

// One server for the whole run, stopped when the tests end.
class PostgresEnvironment : public ::testing::Environment {
public:
    static LocalPostgres &server()
    {
        static LocalPostgres *started = new LocalPostgres;
        s_server = started;
        return *started;
    }
    void TearDown() override { delete s_server; }

private:
    static inline LocalPostgres *s_server = nullptr;
};
const auto *const kPostgres = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

enum class Backend { Sqlite, Postgres };

std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

using Outcome = AddedFile::Outcome;

class Library : public ::testing::TestWithParam<Backend> {
protected:
    QTemporaryDir dir;
    QString location;
    QRandomGenerator random{42};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == Backend::Sqlite) {
            location = dir.filePath(u"library.db"_qs);
            return;
        }
        LocalPostgres &server = PostgresEnvironment::server();
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        static int databases = 0;
        location = server.createDatabase(u"library_"_qs + QString::number(++databases));
        ASSERT_FALSE(location.isEmpty()) << server.error().toStdString();
    }

    std::unique_ptr<DocumentLibrary> open()
    {
        QString message;
        auto library = DocumentLibrary::open(location, &message);
        EXPECT_TRUE(library) << message.toStdString();
        return library;
    }

    QString file(const QString &name, const QString &text)
    {
        const QString path = testing::writtenFile(dir.path(), name, text.toUtf8());
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }

    QList<AddedFile> add(DocumentLibrary &library, const QStringList &paths)
    {
        QList<AddedFile> reports;
        AddCallbacks callbacks;
        callbacks.reported = [&](const AddedFile &file) { reports.append(file); };
        EXPECT_TRUE(addToLibrary(library, paths, callbacks)) << library.error().toStdString();
        return reports;
    }

    QString sentence()
    {
        QString text;
        for (int i = 10 + random.bounded(20); i > 0; --i)
            text += QChar(char16_t(0x4e00 + random.bounded(3000)));
        return text + QStringList{u"，"_qs, u"。"_qs, u"！"_qs, u"？"_qs}[random.bounded(4)];
    }

    QString sentences(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += sentence();
        return text;
    }
};

QStringList namesOf(const QList<LibraryEntry> &entries)
{
    QStringList names;
    for (const LibraryEntry &entry : entries)
        names.append(entry.name);
    return names;
}

QList<Outcome> outcomesOf(const QList<AddedFile> &reports)
{
    QList<Outcome> outcomes;
    for (const AddedFile &report : reports)
        outcomes.append(report.outcome);
    return outcomes;
}

QStringList matchedNames(const LibraryCheck &check)
{
    QStringList names;
    for (const LibraryMatch &match : check.matches)
        names.append(match.entry.name);
    names.sort();
    return names;
}

void expectSameRun(const MatchResult &actual, const MatchResult &expected, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(actual.chars, expected.chars);
    EXPECT_EQ(actual.sentences, expected.sentences);
    EXPECT_EQ(actual.segments, expected.segments);
    EXPECT_EQ(actual.marks, expected.marks);
}

TEST_P(Library, RemembersNamePathSizeAndTimeOfEachDocument)
{
    const QString first = file(u"papers/first.txt"_qs, sentences(20));
    file(u"papers/older/second.txt"_qs, sentences(20));
    const auto library = open();
    ASSERT_TRUE(library);
    EXPECT_EQ(outcomesOf(add(*library, {dir.filePath(u"papers"_qs)})),
              (QList<Outcome>{Outcome::Added, Outcome::Added}));
    const auto entries = library->entries();
    ASSERT_TRUE(entries);
    EXPECT_EQ(namesOf(*entries), (QStringList{u"first.txt"_qs, u"older/second.txt"_qs}));
    const LibraryEntry &entry = entries->first();
    EXPECT_EQ(entry.path, QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(entry.size, QFileInfo(first).size());
    EXPECT_EQ(entry.modified.toSecsSinceEpoch(), QFileInfo(first).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(entry.textLength, loadDocument(first, false).content.text.size());
}

TEST_P(Library, ADocumentAddedTwiceIsStoredOnce)
{
    const QString text = sentences(30);
    const QString original = file(u"original.txt"_qs, text);
    const QString copy = file(u"copy/original-again.txt"_qs, text);
    auto library = open();
    ASSERT_TRUE(library);
    EXPECT_EQ(outcomesOf(add(*library, {original})), QList<Outcome>{Outcome::Added});
    EXPECT_EQ(outcomesOf(add(*library, {original})), QList<Outcome>{Outcome::Unchanged});
    const QList<AddedFile> again = add(*library, {copy});
    ASSERT_EQ(outcomesOf(again), QList<Outcome>{Outcome::Duplicate});
    EXPECT_EQ(again.first().detail, u"original.txt"_qs);
    // Reopened, the library still holds the one document, and the article finds it once.
    library = open();
    ASSERT_TRUE(library);
    EXPECT_EQ(namesOf(*library->entries()), QStringList{u"original.txt"_qs});
    const auto check = checkArticle(*library, text, 10);
    ASSERT_TRUE(check);
    EXPECT_EQ(matchedNames(*check), QStringList{u"original.txt"_qs});
}

TEST_P(Library, NewContentUnderAKnownNameReplacesTheOld)
{
    const QString before = sentences(30);
    const QString after = sentences(30);
    const QString path = file(u"thesis.txt"_qs, before);
    const auto library = open();
    ASSERT_TRUE(library);
    add(*library, {path});
    file(u"thesis.txt"_qs, after);
    EXPECT_EQ(outcomesOf(add(*library, {path})), QList<Outcome>{Outcome::Updated});
    EXPECT_EQ(library->entries()->size(), 1);
    EXPECT_TRUE(checkArticle(*library, before, 10)->matches.isEmpty());
    EXPECT_EQ(matchedNames(*checkArticle(*library, after, 10)), QStringList{u"thesis.txt"_qs});
    EXPECT_TRUE(library->candidates(textFingerprints(before), 10)->isEmpty());
}

TEST_P(Library, RemovedDocumentsAreNoLongerFound)
{
    const QString kept = sentences(30);
    const QString removed = sentences(30);
    const auto library = open();
    ASSERT_TRUE(library);
    add(*library, {file(u"kept.txt"_qs, kept), file(u"removed.txt"_qs, removed)});
    bool wasThere = false;
    ASSERT_TRUE(library->remove(u"removed.txt"_qs, &wasThere));
    EXPECT_TRUE(wasThere);
    ASSERT_TRUE(library->remove(u"never-added.txt"_qs, &wasThere));
    EXPECT_FALSE(wasThere);
    EXPECT_EQ(namesOf(*library->entries()), QStringList{u"kept.txt"_qs});
    EXPECT_TRUE(library->candidates(textFingerprints(removed), 10)->isEmpty());
    EXPECT_EQ(matchedNames(*checkArticle(*library, kept + removed, 10)), QStringList{u"kept.txt"_qs});
    // The same content may come back under its name.
    EXPECT_EQ(outcomesOf(add(*library, {dir.filePath(u"removed.txt"_qs)})), QList<Outcome>{Outcome::Added});
}

TEST_P(Library, UnreadableFilesAreReportedAndTheRestIsAdded)
{
    const QString good = file(u"good.txt"_qs, sentences(10));
    QFile::copy(QStringLiteral(VELTRIK_TEST_DATA "/not-a-document.bin"), dir.filePath(u"bad.bin"_qs));
    const auto library = open();
    ASSERT_TRUE(library);
    const QList<AddedFile> reports =
        add(*library, {dir.filePath(u"bad.bin"_qs), dir.filePath(u"missing.txt"_qs), good});
    EXPECT_EQ(outcomesOf(reports), (QList<Outcome>{Outcome::Unreadable, Outcome::Unreadable, Outcome::Added}));
    EXPECT_FALSE(reports[0].detail.isEmpty());
    EXPECT_EQ(namesOf(*library->entries()), QStringList{u"good.txt"_qs});
}

TEST_P(Library, AfterACancelTheFilesReadAreStoredAndAddingAgainTakesTheRest)
{
    // More files than are read at once after the cancel, whatever the number of cores.
    const qsizetype count = 4 * QThread::idealThreadCount() + 10;
    for (qsizetype k = 0; k < count; ++k)
        file(u"folder/%1.txt"_qs.arg(k, 3, 10, QChar(u'0')), sentences(10));
    const auto library = open();
    ASSERT_TRUE(library);
    std::atomic_bool cancelled = false;
    QList<AddedFile> reports;
    AddCallbacks callbacks;
    callbacks.reported = [&](const AddedFile &added) { reports.append(added); };
    QList<qsizetype> totals;
    callbacks.progress = [&](qsizetype done, qsizetype total) {
        totals.append(total);
        if (done == 3)
            cancelled = true;
    };
    callbacks.cancelled = &cancelled;
    ASSERT_TRUE(addToLibrary(*library, {dir.filePath(u"folder"_qs)}, callbacks)) << library->error().toStdString();
    const qsizetype stored = library->entries()->size();
    EXPECT_GE(stored, 3);
    EXPECT_LT(stored, count);
    EXPECT_EQ(reports.size(), stored);
    EXPECT_EQ(outcomesOf(reports), QList<Outcome>(stored, Outcome::Added));
    // The files found are known before the first is read.
    EXPECT_EQ(totals.size(), stored + 1);
    EXPECT_EQ(totals, QList<qsizetype>(totals.size(), count));

    const QList<AddedFile> again = add(*library, {dir.filePath(u"folder"_qs)});
    EXPECT_EQ(again.size(), count);
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const AddedFile &added) { return added.outcome == Outcome::Unchanged; }),
              stored);
    EXPECT_EQ(library->entries()->size(), count);
}

// The documents found come with the places they repeat, as the reference files of the comparator do.
TEST_P(Library, FoundDocumentsCompareAsReferenceFiles)
{
    const QString shared = sentences(12);
    const QString path = file(u"earlier.txt"_qs, sentences(5) + shared);
    file(u"unrelated.txt"_qs, sentences(20));
    const auto library = open();
    ASSERT_TRUE(library);
    add(*library, {path, dir.filePath(u"unrelated.txt"_qs)});
    const QString article = sentences(4) + shared + sentences(4);
    const auto check = checkArticle(*library, article, 10);
    ASSERT_TRUE(check);
    const QList<ComparedReference> compared = comparedDocuments(*check);
    ASSERT_EQ(compared.size(), 1);
    const ComparedReference &found = compared.first();
    EXPECT_EQ(found.path, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(found.name(), u"earlier.txt"_qs);
    const ReferenceComparison alone = compareWithReference(article, found.text);
    EXPECT_EQ(found.comparison.places, alone.places);
    EXPECT_EQ(found.text, *library->text(check->matches.first().entry.id));
    expectSameRun(found.comparison.run, matchReference(article, found.text), found.name());
    EXPECT_FALSE(found.comparison.places.isEmpty());
}

TEST_P(Library, ReadsWordDocumentsAsTheOpenCommandDoes)
{
    const QString docx = QStringLiteral(VELTRIK_TEST_DATA "/sample.docx");
    const QString doc = QStringLiteral(VELTRIK_TEST_DATA "/sample.doc");
    const auto library = open();
    ASSERT_TRUE(library);
    const QList<AddedFile> reports = add(*library, {docx, doc});
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].outcome, Outcome::Added);
    const QString article = loadDocument(docx, false).content.text;
    const auto check = checkArticle(*library, article, 10);
    ASSERT_TRUE(check);
    ASSERT_FALSE(check->matches.isEmpty());
    EXPECT_EQ(check->matches.first().entry.name, u"sample.docx"_qs);
    expectSameRun(check->matches.first().comparison.run, matchReference(article, article), u"sample.docx"_qs);
}

// Random libraries with passages of some documents planted in the article: every document found gives
// exactly the marks and counts of comparing the article with it alone, and every planted one is found.
TEST_P(Library, CheckGivesTheMarksOfComparingEachFoundDocumentAlone)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        location = GetParam() == Backend::Sqlite ? dir.filePath(u"round%1.db"_qs.arg(round)) : location;
        QStringList texts;
        QStringList paths;
        for (int i = 0; i < 40; ++i) {
            texts.append(sentences(100));
            paths.append(file(u"round%1/doc%2.txt"_qs.arg(round).arg(i, 2, 10, QChar(u'0')), texts.last()));
        }
        QString article = sentences(30);
        QStringList planted;
        for (int i = 0; i < 40; i += 1 + random.bounded(6)) {
            const QStringList pieces = cutReference(texts[i]).pieces;
            const qsizetype from = random.bounded(qsizetype(pieces.size() - 4));
            article += pieces.mid(from, 3).join(QString()) + sentences(5);
            planted.append(QFileInfo(paths[i]).fileName());
        }
        article += texts[planted.size() % 40].left(40); // a passage that ends inside a sentence
        const auto library = open();
        ASSERT_TRUE(library);
        if (round > 0) {
            const auto earlier = library->entries();
            ASSERT_TRUE(earlier);
            for (const LibraryEntry &entry : *earlier) {
                bool removed = false;
                ASSERT_TRUE(library->remove(entry.name, &removed));
            }
        }
        add(*library, {dir.filePath(u"round%1"_qs.arg(round))});
        const auto check = checkArticle(*library, article, 40);
        ASSERT_TRUE(check) << library->error().toStdString();
        QStringList found = matchedNames(*check);
        for (const QString &name : planted)
            EXPECT_TRUE(found.contains(name)) << name.toStdString();
        QList<TextSpan> allMarks;
        for (const LibraryMatch &match : check->matches) {
            const qsizetype index = paths.indexOf(match.entry.path);
            ASSERT_GE(index, 0);
            expectSameRun(match.comparison.run, matchReference(article, texts[index]), match.entry.name);
            allMarks += match.comparison.run.marks;
        }
        EXPECT_EQ(check->combined.marks, mergeSpans(allMarks));
    }
}

TEST_P(Library, TopLimitsTheDocumentsCompared)
{
    const QString shared = sentences(40);
    const auto library = open();
    ASSERT_TRUE(library);
    add(*library, {file(u"most.txt"_qs, shared + sentences(5)), file(u"less.txt"_qs, shared.left(300) + sentences(20)),
                   file(u"none.txt"_qs, sentences(40))});
    EXPECT_EQ(matchedNames(*checkArticle(*library, shared, 1)), QStringList{u"most.txt"_qs});
    EXPECT_EQ(matchedNames(*checkArticle(*library, shared, 3)), (QStringList{u"less.txt"_qs, u"most.txt"_qs}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Library, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

class DamagedLibrary : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
};

TEST_F(DamagedLibrary, AFileThatIsNoDatabaseGetsAMessage)
{
    QString message;
    EXPECT_FALSE(DocumentLibrary::open(write(u"garbage.db"_qs, QByteArray(8192, 'x')), &message));
    EXPECT_TRUE(message.contains(u"已损坏"_qs)) << message.toStdString();
}

TEST_F(DamagedLibrary, ADatabaseOfAnotherProgramIsRefused)
{
    const QString path = dir.filePath(u"other.db"_qs);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"other"_qs);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(u"CREATE TABLE contacts (name TEXT)"_qs);
        other.close();
    }
    QSqlDatabase::removeDatabase(u"other"_qs);
    QString message;
    EXPECT_FALSE(DocumentLibrary::open(path, &message));
    EXPECT_TRUE(message.contains(u"contacts"_qs)) << message.toStdString();
}

TEST_F(DamagedLibrary, ATruncatedLibraryGetsAMessage)
{
    const QString path = dir.filePath(u"library.db"_qs);
    QString message;
    {
        auto library = DocumentLibrary::open(path, &message);
        ASSERT_TRUE(library);
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QChar(char16_t(0x4e00 + (i * 7919) % 3000));
        ASSERT_TRUE(library->store({prepareDocument({0, u"a"_qs, u"a"_qs, 1, {}, "hash", 0}, text)}));
    }
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() / 2));
    auto library = DocumentLibrary::open(path, &message);
    const bool failed = !library || !library->entries() ||
                        !library->candidates(textFingerprints(u"一丁丂七丄丅丆万丈三上下丌不与"_qs), 5) ||
                        !library->text(1);
    EXPECT_TRUE(failed);
    EXPECT_FALSE((library ? library->error() : message).isEmpty());
}

TEST_F(DamagedLibrary, AnUnreachableServerGetsAMessage)
{
    QString message;
    EXPECT_FALSE(DocumentLibrary::open(u"postgresql://postgres:secret@127.0.0.1:1/nothing"_qs, &message));
    EXPECT_TRUE(message.contains(u"无法打开比对库 postgresql://postgres@127.0.0.1:1/nothing"_qs))
        << message.toStdString();
    EXPECT_FALSE(message.contains(u"secret"_qs));
}

} // namespace
} // namespace veltrik
