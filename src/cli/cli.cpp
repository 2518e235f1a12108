#include "cli.h"

#include "analysis/checkstore.h"
#include "analysis/comparisonrun.h"
#include "analysis/query.h"
#include "analysis/report.h"
#include "analysis/segmentation.h"
#include "comparator/compareandmark.h"
#include "documents/loader.h"
#include "engine/endpoints.h"
#include "library/librarycheck.h"
#include "library/libraryindexing.h"
#include "text/linebreaks.h"
#include "text/numbers.h"
#include "version.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace veltrik {
namespace {

constexpr int kOk = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

const QString kUsage = QStringLiteral(
    "usage: veltrik-cli COMMAND [ARGUMENTS]\n"
    "commands:\n"
    "  analyse FILE [--json]                     cut an article into pieces and list them\n"
    "  query ROWTEXT [--engine baidu|wenku] [--json]\n"
    "                                            the query and address sent for a list row\n"
    "  score ARTICLE PAGE... [--json|--report]   score result pages as a manual run would\n"
    "  compare ARTICLE REFERENCE... [--keep-marks] [--json]\n"
    "                                            compare and mark, once per reference\n"
    "  text FILE                                 the text the open command puts into the editor\n"
    "  to-rtf FILE OUT                           open FILE and save it as RTF, as the program does\n"
    "  check-info CHECKFILE [--json]             a saved check's figures and per-piece results\n"
    "  report CHECKFILE --html OUT               a saved check's report, as \"导出报告\" writes it\n"
    "'veltrik-cli COMMAND --help' tells more about a command; 'veltrik-cli --version' prints the version.\n");

const QString kAnalyseHelp = QStringLiteral(
    "usage: veltrik-cli analyse FILE [--json]\n"
    "Opens FILE as the open command does (Word, RTF, PDF or text) and prints the status line of the analysis,\n"
    "then the list rows.\n"
    "--json prints {\"caption\", \"count\", \"rows\", \"pieces\"} instead.\n");

const QString kQueryHelp =
    QStringLiteral("usage: veltrik-cli query ROWTEXT [--engine baidu|wenku] [--json]\n"
                   "Prints the query built from a list row (\"3-...\") and, on a second line, the address sent to the\n"
                   "engine (baidu: web search, the default; wenku: the document library).\n"
                   "--json prints {\"query\", \"url\"} instead.\n");

const QString kScoreHelp = QStringLiteral(
    "usage: veltrik-cli score ARTICLE PAGE... [--json]\n"
    "Analyses ARTICLE, then scores PAGE k (a file holding the body HTML of a result page) as the page of\n"
    "piece k, in order, as a manual run would; prints the status line and the similarity label after each.\n"
    "A security check page is not scored: the page after it is taken for the same piece.\n"
    "--json prints an array of {\"label1\", \"label2\", \"items\": [{\"title\", \"url\"}]} instead.\n"
    "--report prints only the HTML of the similar-site report after the last page.\n");

const QString kTextHelp = QStringLiteral(
    "usage: veltrik-cli text FILE\n"
    "Prints, as UTF-8 with CR LF line breaks, the text the open command would put into the editor: a name\n"
    "ending in \"doc\", \"DOC\" or \"Doc\" the Word way, any other by its content.\n");

const QString kToRtfHelp = QStringLiteral(
    "usage: veltrik-cli to-rtf FILE OUT\n"
    "Opens FILE as the open command does and writes OUT as the save command does (RTF, whatever its name).\n");

const QString kCompareHelp = QStringLiteral(
    "usage: veltrik-cli compare ARTICLE REFERENCE... [--keep-marks] [--json]\n"
    "Compares ARTICLE with each REFERENCE in turn, as successive clicks on \"对比并标注\" in one comparator\n"
    "window, and prints the three-line result of each run. --keep-marks checks \"多次标注\" for every run.\n"
    "--json prints an array of {\"label\", \"marks\": [[start, length], ...]} instead: the red spans of the\n"
    "article after each run, merged and sorted, in UTF-16 code units of the text with CR LF line breaks.\n");

const QString kLibraryHelp = QStringLiteral(
    "usage: veltrik-cli library add LIB FILE|DIR...\n"
    "       veltrik-cli library remove LIB NAME...\n"
    "       veltrik-cli library list LIB [--json]\n"
    "       veltrik-cli library check LIB ARTICLE [--top N] [--json]\n"
    "LIB is a library file (created when missing) or a postgresql:// connection string\n"
    "(postgresql://user:password@host:port/database).\n"
    "add reads every file, and every file in a folder and its subfolders, as the open command does, and\n"
    "stores its text under its file name (in a folder: its path relative to the folder). A name already there\n"
    "gets the new content; content already there under another name is not stored again. Progress goes to\n"
    "the error stream.\n"
    "remove takes documents out by name; list prints name, size, time and path of every document.\n"
    "check finds the N documents (10 unless --top says) that share the most passages with ARTICLE, compares\n"
    "it with each as \"对比并标注\" would, and prints the three-line result of all of them together, then\n"
    "of each document that repeats at least one sentence. --json prints {\"label\", \"marks\", \"documents\":\n"
    "[{\"name\", \"path\", \"label\", \"marks\"}]} instead, the marks as compare --json gives them.\n");

const QString kReportHelp = QStringLiteral(
    "usage: veltrik-cli report CHECKFILE --html OUT\n"
    "Writes the report of a saved check to OUT, the same self-contained HTML file that \"导出报告\" writes.\n");

const QString kCheckInfoHelp = QStringLiteral(
    "usage: veltrik-cli check-info CHECKFILE [--json]\n"
    "Prints a saved check: the article's name, the engine, when it started and last changed, what the\n"
    "analysis left out, the overall figure as the similarity label shows it, how many pieces were\n"
    "compared, then one line per piece (number, state, its own figure, its text) followed by its result\n"
    "items (title, address), indented.\n"
    "--json prints {\"articleName\", \"engine\", \"started\", \"lastChange\", \"overall\",\n"
    "\"similaritySum\", \"resultCount\", \"position\", \"exclusions\", \"pieces\": [{\"number\", \"text\",\n"
    "\"state\", \"similarity\", \"items\": [{\"title\", \"url\"}]}]} instead; \"overall\" is null before any page\n"
    "was counted, and \"exclusions\" names each exclusion that was on (\"references\", \"quotes\",\n"
    "\"tableOfContents\") with the characters it left out, null when the check does not say.\n"
    "A file that is no check, of another version or damaged is refused with a message.\n");

struct Arguments {
    QStringList positional;
    bool json = false;
    bool help = false;
    bool report = false;
    bool keepMarks = false;
    QString engine;
    QString top;
    QString html;
    QString error;
};

// The options of every command; each command reads those it knows of.
Arguments parse(const QStringList &words)
{
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption report(QStringLiteral("report"));
    const QCommandLineOption keepMarks(QStringLiteral("keep-marks"));
    const QCommandLineOption engine(QStringLiteral("engine"), QString(), QStringLiteral("name"),
                                    QStringLiteral("baidu"));
    const QCommandLineOption top(QStringLiteral("top"), QString(), QStringLiteral("N"),
                                 QString::number(kCandidatesCompared));
    const QCommandLineOption html(QStringLiteral("html"), QString(), QStringLiteral("OUT"));
    parser.addOptions({json, report, keepMarks, engine, top, html});
    const QCommandLineOption help = parser.addHelpOption();
    Arguments parsed;
    if (!parser.parse(QStringList{QStringLiteral("veltrik-cli")} + words))
        parsed.error = parser.errorText();
    parsed.positional = parser.positionalArguments();
    parsed.json = parser.isSet(json);
    parsed.report = parser.isSet(report);
    parsed.keepMarks = parser.isSet(keepMarks);
    parsed.help = parser.isSet(help);
    parsed.engine = parser.value(engine);
    parsed.top = parser.value(top);
    parsed.html = parser.value(html);
    return parsed;
}

std::optional<QString> readHtmlFile(const QString &path, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "veltrik-cli: cannot read " << path << ": " << file.errorString() << "\n";
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// What the window shows in a notice box after opening goes to the error stream.
DocumentResult openAsTheProgramDoes(const QString &path, QTextStream &err)
{
    DocumentResult document = loadDocument(path, opensThroughWord(path));
    if (document && !document.notice.isEmpty())
        err << "veltrik-cli: " << path << ": " << document.notice << "\n";
    return document;
}

std::optional<QString> readArticle(const QString &path, QTextStream &err)
{
    const DocumentResult document = openAsTheProgramDoes(path, err);
    if (!document) {
        err << "veltrik-cli: cannot open " << path << ": " << document.message << "\n";
        return std::nullopt;
    }
    return document.content.text;
}

void printJson(QTextStream &out, const QJsonDocument &document)
{
    out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

int usageError(QTextStream &err, const QString &message, const QString &help)
{
    err << "veltrik-cli: " << message << "\n" << help;
    return kUsageError;
}

int analyse(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() != 1)
        return usageError(err, QStringLiteral("analyse takes one FILE"), kAnalyseHelp);
    const auto article = readArticle(arguments.positional[0], err);
    if (!article)
        return kFileError;
    const ArticleAnalysis analysis = analyseArticle(*article);
    if (arguments.json) {
        printJson(out, QJsonDocument(QJsonObject{{u"caption"_qs, analysis.caption()},
                                                 {u"count"_qs, analysis.doubleByteCount},
                                                 {u"rows"_qs, QJsonArray::fromStringList(analysis.rows())},
                                                 {u"pieces"_qs, QJsonArray::fromStringList(analysis.pieces)}}));
        return kOk;
    }
    out << analysis.caption() << "\n";
    for (const QString &row : analysis.rows())
        out << row << "\n";
    return kOk;
}

int query(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() != 1)
        return usageError(err, QStringLiteral("query takes one ROWTEXT"), kQueryHelp);
    if (arguments.engine != u"baidu" && arguments.engine != u"wenku")
        return usageError(err, u"unknown engine "_qs + arguments.engine, kQueryHelp);
    const SearchEngine engine = arguments.engine == u"wenku" ? SearchEngine::Wenku : SearchEngine::WebSearch;
    const QString built = buildQuery(arguments.positional[0]);
    const QString url = composeSearchUrl(engine, Endpoints::fromEnvironment(), built).value_or(QString());
    if (arguments.json)
        printJson(out, QJsonDocument(QJsonObject{{u"query"_qs, built}, {u"url"_qs, url}}));
    else
        out << built << "\n" << url << "\n";
    return kOk;
}

QJsonArray itemsOfPiece(const AnalysisState &state, int pieceNumber)
{
    QJsonArray items;
    const qsizetype first = qsizetype(pieceNumber - 1) * AnalysisState::kSlotsPerSentence;
    for (qsizetype slot = first; slot < first + AnalysisState::kSlotsPerSentence; ++slot)
        if (slot < state.siteTitles.size() && !state.siteTitles[slot].isEmpty())
            items.append(QJsonObject{{u"title"_qs, state.siteTitles[slot]}, {u"url"_qs, state.siteUrls[slot]}});
    return items;
}

int score(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() < 2)
        return usageError(err, QStringLiteral("score takes an ARTICLE and at least one PAGE"), kScoreHelp);
    const auto article = readArticle(arguments.positional[0], err);
    if (!article)
        return kFileError;

    // The window of a manual run as far as the labels go: the article stands in the editor, and each
    // page file is the page that arrives for the last request.
    struct Labels final : RunListener {
        QString article;
        QString label1;
        QString label2;
        QString message; // the last message box, null when none was shown
        QString articleText() const override { return article; }
        SearchEngine chosenEngine() const override { return SearchEngine::WebSearch; }
        bool pageLoading() const override { return false; }
        void showAnalysis(const QStringList &, const QString &) override {}
        void showSelectedRow(int, const QString &) override {}
        void showComparing() override {}
        void showEditorAlone() override {}
        void markPiece(const QString &) override {}
        void showStatus(const QString &text) override { label1 = text; }
        void showFigures(const QString &text) override { label2 = text; }
        void showRunState(bool) override {}
        void inform(const QString &text) override { message = text; }
        void send(const QString &) override {}
        void restartPacing() override {}
        void pieceResultChanged(int) override {}
    } labels;
    labels.article = *article;
    ComparisonRun run(labels, Endpoints::fromEnvironment());
    run.analyse();

    QJsonArray results;
    for (const QString &pagePath : arguments.positional.mid(1)) {
        const auto html = readHtmlFile(pagePath, err);
        if (!html)
            return kFileError;
        // After a security check, the next page is taken for the same piece, as the window does.
        if (!run.securityCheckShown()) {
            run.compare();
            if (!labels.message.isNull())
                return usageError(err, QStringLiteral("more result pages than pieces"), kScoreHelp);
        }
        run.pageArrived({*html, *html, QString()});
        if (arguments.json)
            results.append(QJsonObject{{u"label1"_qs, labels.label1},
                                       {u"label2"_qs, labels.label2},
                                       {u"items"_qs, itemsOfPiece(run.state(), run.state().curSentence)}});
        else if (!arguments.report)
            out << labels.label1 << "\n" << QString(labels.label2).replace(u"\r\n"_qs, u"\n"_qs) << "\n";
    }
    if (arguments.report)
        out << run.siteReport() << "\n";
    else if (arguments.json)
        printJson(out, QJsonDocument(results));
    return kOk;
}

// How check-info names a value: in words for the text output, by a key for the JSON output.
template <typename Value> struct Names {
    Value value;
    const char16_t *words;
    const char16_t *key;
};

const Names<PieceState> kPieceStateNames[] = {
    {PieceState::NotCompared, u"未对比", u"notCompared"},
    {PieceState::Compared, u"已对比", u"compared"},
    {PieceState::Repeated, u"重新对比", u"repeated"},
    {PieceState::WaitingForCheck, u"等待安全验证", u"waitingForCheck"},
};

const Names<SearchEngine> kEngineNames[] = {
    {SearchEngine::WebSearch, u"百度引擎", u"baidu"},
    {SearchEngine::Wenku, u"百度文库", u"wenku"},
    {SearchEngine::NoQueryForm, u"无查询地址的引擎", u"none"},
};

template <typename Value, std::size_t Count>
const Names<Value> &namesOf(const Names<Value> (&table)[Count], Value value)
{
    for (const Names<Value> &names : table)
        if (names.value == value)
            return names;
    return table[0];
}

qsizetype comparedCount(const CheckResults &check)
{
    return std::count_if(check.results.cbegin(), check.results.cend(),
                         [](const PieceResult &result) { return result.state == PieceState::Compared; });
}

// Each exclusion that was on, with the characters it left out.
QJsonObject exclusionsAsJson(const CheckResults &check)
{
    QJsonObject exclusions;
    if (check.options.excludeReferences)
        exclusions.insert(u"references"_qs, check.excluded.references);
    if (check.options.excludeQuotes)
        exclusions.insert(u"quotes"_qs, check.excluded.quotes);
    if (check.options.excludeTableOfContents)
        exclusions.insert(u"tableOfContents"_qs, check.excluded.tableOfContents);
    return exclusions;
}

QJsonObject checkAsJson(const CheckResults &check)
{
    QJsonArray pieces;
    for (qsizetype piece = 0; piece < check.pieces.size(); ++piece) {
        const PieceResult &result = check.results[piece];
        QJsonArray items;
        for (const ResultItem &item : result.items)
            items.append(QJsonObject{{u"title"_qs, item.title}, {u"url"_qs, item.url}});
        pieces.append(QJsonObject{{u"number"_qs, piece + 1},
                                  {u"text"_qs, check.pieces[piece]},
                                  {u"state"_qs, QString::fromUtf16(namesOf(kPieceStateNames, result.state).key)},
                                  {u"similarity"_qs, result.similarity},
                                  {u"items"_qs, items}});
    }
    const auto overall = shownOverallFigure(check.similaritySum, check.resultCount);
    return QJsonObject{{u"articleName"_qs, check.articleName},
                       {u"engine"_qs, QString::fromUtf16(namesOf(kEngineNames, check.engine).key)},
                       {u"started"_qs, check.started.toString(Qt::ISODateWithMs)},
                       {u"lastChange"_qs, check.lastChange.toString(Qt::ISODateWithMs)},
                       {u"overall"_qs, overall ? QJsonValue(*overall) : QJsonValue()},
                       {u"similaritySum"_qs, check.similaritySum},
                       {u"resultCount"_qs, check.resultCount},
                       {u"position"_qs, check.position},
                       {u"exclusions"_qs, check.exclusionsKnown ? QJsonValue(exclusionsAsJson(check)) : QJsonValue()},
                       {u"pieces"_qs, pieces}};
}

void printCheck(QTextStream &out, const CheckResults &check)
{
    const auto overall = shownOverallFigure(check.similaritySum, check.resultCount);
    out << "文章：" << shownArticleName(check) << "\n"
        << "引擎：" << QString::fromUtf16(namesOf(kEngineNames, check.engine).words) << "\n"
        << "开始：" << check.started.toString(Qt::ISODateWithMs) << "\n"
        << "最后更改：" << check.lastChange.toString(Qt::ISODateWithMs) << "\n"
        << "排除内容：" << shownExclusions(check) << "\n"
        << "目前总体相似度：" << (overall ? formatNumber(*overall) + u"%"_qs : u"—"_qs) << "\n"
        << "已对比 " << comparedCount(check) << " 句，共 " << check.pieces.size() << " 句\n";
    for (qsizetype piece = 0; piece < check.pieces.size(); ++piece) {
        const PieceResult &result = check.results[piece];
        out << piece + 1 << "\t" << QString::fromUtf16(namesOf(kPieceStateNames, result.state).words) << "\t"
            << formatNumber(result.similarity) << "%\t" << check.pieces[piece] << "\n";
        for (const ResultItem &item : result.items)
            out << "\t" << item.title << "\t" << item.url << "\n";
    }
}

int checkInfo(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() != 1)
        return usageError(err, QStringLiteral("check-info takes one CHECKFILE"), kCheckInfoHelp);
    const CheckFileRead read = readCheckFile(arguments.positional[0]);
    if (!read.check) {
        err << "veltrik-cli: " << read.message << "\n";
        return kFileError;
    }
    if (arguments.json)
        printJson(out, QJsonDocument(checkAsJson(*read.check)));
    else
        printCheck(out, *read.check);
    return kOk;
}

int report(const Arguments &arguments, QTextStream &, QTextStream &err)
{
    if (arguments.positional.size() != 1 || arguments.html.isEmpty())
        return usageError(err, QStringLiteral("report takes one CHECKFILE and --html OUT"), kReportHelp);
    const CheckFileRead read = readCheckFile(arguments.positional[0]);
    if (!read.check) {
        err << "veltrik-cli: " << read.message << "\n";
        return kFileError;
    }
    if (const auto error = saveBytes(arguments.html, reportHtml(*read.check, QDateTime::currentDateTime()).toUtf8())) {
        err << "veltrik-cli: cannot save " << arguments.html << ": " << *error << "\n";
        return kFileError;
    }
    return kOk;
}

QJsonArray spansAsJson(const QList<TextSpan> &spans)
{
    QJsonArray array;
    for (const TextSpan &span : spans)
        array.append(QJsonArray{span.start, span.length});
    return array;
}

int text(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() != 1)
        return usageError(err, QStringLiteral("text takes one FILE"), kTextHelp);
    const auto article = readArticle(arguments.positional[0], err);
    if (!article)
        return kFileError;
    out << *article;
    return kOk;
}

int toRtf(const Arguments &arguments, QTextStream &, QTextStream &err)
{
    if (arguments.positional.size() != 2)
        return usageError(err, QStringLiteral("to-rtf takes a FILE and an OUT"), kToRtfHelp);
    const QString &path = arguments.positional[0];
    const DocumentResult document = openAsTheProgramDoes(path, err);
    if (!document) {
        err << "veltrik-cli: cannot open " << path << ": " << document.message << "\n";
        return kFileError;
    }
    if (const auto error = saveRtf(arguments.positional[1], document.content)) {
        err << "veltrik-cli: cannot save " << arguments.positional[1] << ": " << *error << "\n";
        return kFileError;
    }
    return kOk;
}

int compare(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.positional.size() < 2)
        return usageError(err, QStringLiteral("compare takes an ARTICLE and at least one REFERENCE"), kCompareHelp);
    const auto article = readArticle(arguments.positional[0], err);
    if (!article)
        return kFileError;
    CompareTotals totals;
    QList<TextSpan> red;
    QJsonArray runs;
    for (const QString &path : arguments.positional.mid(1)) {
        const auto reference = readArticle(path, err);
        if (!reference)
            return kFileError;
        const MatchResult run = matchPieces(*article, cutReference(*reference).pieces);
        totals.add(run);
        if (!arguments.keepMarks)
            red.clear();
        red = mergeSpans(red + run.marks);
        const QString label = compareResultText(article->size(), reference->size(), run, totals, arguments.keepMarks);
        if (arguments.json)
            runs.append(QJsonObject{{u"label"_qs, label}, {u"marks"_qs, spansAsJson(red)}});
        else
            out << QString(label).replace(u"\r\n"_qs, u"\n"_qs) << "\n";
    }
    if (arguments.json)
        printJson(out, QJsonDocument(runs));
    return kOk;
}

std::unique_ptr<DocumentLibrary> openLibrary(const QString &location, QTextStream &err)
{
    QString message;
    auto opened = DocumentLibrary::open(location, &message);
    if (!opened)
        err << "veltrik-cli: " << message << "\n";
    return opened;
}

int libraryFailure(DocumentLibrary &opened, QTextStream &err)
{
    err << "veltrik-cli: " << opened.error() << "\n";
    return kFileError;
}

QString outcomeLine(const AddedFile &file)
{
    switch (file.outcome) {
    case AddedFile::Outcome::Added:
        return u"added "_qs + file.name;
    case AddedFile::Outcome::Updated:
        return u"updated "_qs + file.name;
    case AddedFile::Outcome::Unchanged:
        return u"unchanged "_qs + file.name;
    case AddedFile::Outcome::Duplicate:
        return u"duplicate "_qs + file.name + u" (stored as "_qs + file.detail + u')';
    case AddedFile::Outcome::Unreadable:
        break;
    }
    return u"skipped "_qs + file.name;
}

// A bar of 30 steps on one line of the error stream, redrawn as files are done.
void showProgress(QTextStream &err, qsizetype done, qsizetype total)
{
    constexpr int kSteps = 30;
    const int filled = int(done * kSteps / std::max<qsizetype>(total, 1));
    err << "\r[" << QString(filled, u'#') << QString(kSteps - filled, u'.') << "] " << done << "/" << total
        << (done == total ? "\n" : "");
    err.flush();
}

int libraryAdd(DocumentLibrary &opened, const QStringList &paths, QTextStream &out, QTextStream &err)
{
    bool allRead = true;
    AddCallbacks callbacks;
    callbacks.reported = [&](const AddedFile &file) {
        if (file.outcome == AddedFile::Outcome::Unreadable) {
            err << "\nveltrik-cli: cannot read " << file.path << ": " << file.detail << "\n";
            allRead = false;
        }
        out << outcomeLine(file) << "\n";
    };
    callbacks.progress = [&](qsizetype done, qsizetype total) { showProgress(err, done, total); };
    if (!addToLibrary(opened, paths, callbacks))
        return libraryFailure(opened, err);
    return allRead ? kOk : kFileError;
}

int libraryRemove(DocumentLibrary &opened, const QStringList &names, QTextStream &out, QTextStream &err)
{
    int code = kOk;
    for (const QString &name : names) {
        bool removed = false;
        if (!opened.remove(name, &removed))
            return libraryFailure(opened, err);
        if (removed) {
            out << "removed " << name << "\n";
        } else {
            err << "veltrik-cli: no document named " << name << "\n";
            code = kFileError;
        }
    }
    return code;
}

int libraryList(DocumentLibrary &opened, bool json, QTextStream &out, QTextStream &err)
{
    const auto entries = opened.entries();
    if (!entries)
        return libraryFailure(opened, err);
    QJsonArray documents;
    for (const LibraryEntry &entry : *entries) {
        const QString modified = entry.modified.toString(Qt::ISODate);
        if (json)
            documents.append(QJsonObject{{u"name"_qs, entry.name},
                                         {u"size"_qs, entry.size},
                                         {u"modified"_qs, modified},
                                         {u"path"_qs, entry.path}});
        else
            out << entry.name << "\t" << entry.size << "\t" << modified << "\t" << entry.path << "\n";
    }
    if (json)
        printJson(out, QJsonDocument(documents));
    return kOk;
}

int libraryCheck(DocumentLibrary &opened, const Arguments &arguments, qsizetype top, QTextStream &out, QTextStream &err)
{
    const auto article = readArticle(arguments.positional[2], err);
    if (!article)
        return kFileError;
    const auto check = checkArticle(opened, *article, top);
    if (!check)
        return libraryFailure(opened, err);
    auto plain = [](const QString &label) { return QString(label).replace(u"\r\n"_qs, u"\n"_qs); };
    if (arguments.json) {
        QJsonArray documents;
        for (const LibraryMatch &match : check->matches)
            documents.append(QJsonObject{{u"name"_qs, match.entry.name},
                                         {u"path"_qs, match.entry.path},
                                         {u"label"_qs, match.label},
                                         {u"marks"_qs, spansAsJson(match.comparison.run.marks)}});
        printJson(out, QJsonDocument(QJsonObject{{u"label"_qs, check->label},
                                                 {u"marks"_qs, spansAsJson(check->combined.marks)},
                                                 {u"documents"_qs, documents}}));
        return kOk;
    }
    out << plain(check->label) << "\n";
    for (const LibraryMatch &match : check->matches)
        out << "\n" << match.entry.name << " (" << match.entry.path << ")\n" << plain(match.label) << "\n";
    return kOk;
}

int library(const Arguments &arguments, QTextStream &out, QTextStream &err)
{
    const QStringList &words = arguments.positional;
    const QString action = words.value(0);
    const qsizetype wanted = action == u"list"_qs ? 2 : action == u"check"_qs ? 3 : -1;
    const bool known = action == u"add"_qs || action == u"remove"_qs || wanted > 0;
    if (!known)
        return usageError(err, u"library takes add, remove, list or check"_qs, kLibraryHelp);
    if (wanted > 0 ? words.size() != wanted : words.size() < 3)
        return usageError(err, u"wrong number of arguments for library "_qs + action, kLibraryHelp);
    bool isNumber = false;
    const qsizetype top = arguments.top.toLongLong(&isNumber);
    if (!isNumber || top < 1)
        return usageError(err, u"--top takes a whole number of at least 1"_qs, kLibraryHelp);
    const auto opened = openLibrary(words[1], err);
    if (!opened)
        return kFileError;
    if (action == u"add"_qs)
        return libraryAdd(*opened, words.mid(2), out, err);
    if (action == u"remove"_qs)
        return libraryRemove(*opened, words.mid(2), out, err);
    if (action == u"list"_qs)
        return libraryList(*opened, arguments.json, out, err);
    return libraryCheck(*opened, arguments, top, out, err);
}

} // namespace

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // Whatever follows the command belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (!parser.parse(QStringList{QStringLiteral("veltrik-cli")} + arguments))
        return usageError(err, parser.errorText(), kUsage);
    if (parser.isSet(version)) {
        out << "veltrik-cli " << kVersion << "\n";
        return kOk;
    }
    if (parser.isSet(help)) {
        out << kUsage;
        return kOk;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        err << kUsage;
        return kUsageError;
    }
    const QString command = words[0];
    const Arguments parsed = parse(words.mid(1));
    struct Command {
        const char16_t *name;
        int (*run)(const Arguments &, QTextStream &, QTextStream &);
        const QString *help;
    };
    const Command commands[] = {{u"analyse", analyse, &kAnalyseHelp}, {u"query", query, &kQueryHelp},
                                {u"score", score, &kScoreHelp},       {u"compare", compare, &kCompareHelp},
                                {u"text", text, &kTextHelp},          {u"to-rtf", toRtf, &kToRtfHelp},
                                {u"library", library, &kLibraryHelp}, {u"check-info", checkInfo, &kCheckInfoHelp},
                                {u"report", report, &kReportHelp}};
    for (const Command &known : commands) {
        if (command != QStringView(known.name))
            continue;
        if (parsed.help) {
            out << *known.help;
            return kOk;
        }
        if (!parsed.error.isEmpty())
            return usageError(err, parsed.error, *known.help);
        return known.run(parsed, out, err);
    }
    return usageError(err, u"unknown command "_qs + command, kUsage);
}

} // namespace veltrik
