#include "comparator/form2.h"
#include "comparator/referencepanel.h"
#include "components/backgroundwork.h"
#include "components/richeditor.h"
#include "library/librarymenu.h"
#include "support/fakedesktop.h"
#include "support/localpostgres.h"
#include "support/writtenfile.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace veltrik {
namespace {

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// The library finds a document by a passage of some thirty letters in common; these two sentences are
// longer than that together.
const QString kShared =
    u"我们这个星期天一起去城东的人民公园里玩了整整一个下午。今天的天气格外晴朗，大家都觉得非常适合出门散步和野餐，"_qs;
const QString kEarlierThesis = u"前言部分。"_qs + kShared + u"后记。"_qs;
const QString kOtherThesis = u"完全不同的另一篇文章，谈的是别的事情，和上面那篇没有一句相同的话。"_qs;
const QString kOwnSentence = u"一句谁也没有写过的话。"_qs;
const QString kArticle = kOwnSentence + kShared;

class LibraryMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        form.show();
        form.RichTextBox1->setText(kArticle);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = testing::writtenFile(folder.path(), name, bytes);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }

    QAction *command(const char *name) const { return menu.menu->findChild<QAction *>(QString::fromLatin1(name)); }

    // Triggers a command that runs a job with the library and waits until its outcome is shown.
    void run(const char *name)
    {
        QSignalSpy finished(&menu, &LibraryMenu::jobFinished);
        ASSERT_TRUE(command(name)->isEnabled()) << name;
        command(name)->trigger();
        ASSERT_TRUE(finished.wait(20000)) << name;
    }

    void openLibraryFile(const QString &path)
    {
        desktop.nextChosenFile = path;
        run("openLibraryFile");
    }

    // A folder of two theses, one in a subfolder, and a file that is no document.
    QString classFolder()
    {
        write(u"class/earlier.txt"_qs, kEarlierThesis.toUtf8());
        write(u"class/2025/other.txt"_qs, kOtherThesis.toUtf8());
        QFile::copy(QStringLiteral(VELTRIK_TEST_DATA "/not-a-document.bin"), folder.filePath(u"class/bad.bin"_qs));
        return folder.filePath(u"class"_qs);
    }

    QTemporaryDir folder;
    CompareTotals totals;
    testing::FakeDesktop desktop;
    Form2 form{totals, QString(), desktop};
    LibraryMenu &menu = *new LibraryMenu(form, desktop);
};

TEST_F(LibraryMenuTest, SitsInTheReferenceMenuAndNeedsALibraryFirst)
{
    EXPECT_TRUE(form.referenceMenu->actions().contains(menu.menu->menuAction()));
    EXPECT_EQ(menu.menu->title(), u"比对库"_qs);
    EXPECT_EQ(menu.current->text(), u"尚未打开比对库"_qs);
    EXPECT_FALSE(menu.current->isEnabled());
    EXPECT_TRUE(command("openLibraryFile")->isEnabled());
    EXPECT_TRUE(command("connectLibraryServer")->isEnabled());
    for (const char *name : {"addFilesToLibrary", "addFolderToLibrary", "checkWithLibrary"})
        EXPECT_FALSE(command(name)->isEnabled()) << name;
}

TEST_F(LibraryMenuTest, AFolderAddedWithItsSubfoldersIsSummedUpWithTheUnreadableFiles)
{
    openLibraryFile(folder.filePath(u"班级论文"_qs));
    ASSERT_TRUE(desktop.boxes.isEmpty()) << desktop.boxes.join(u'\n').toStdString();
    EXPECT_EQ(menu.location(), folder.filePath(u"班级论文.vlib"_qs));
    EXPECT_TRUE(QFile::exists(menu.location()));
    EXPECT_EQ(menu.current->text(), u"当前比对库：班级论文.vlib（0 篇文档）"_qs);

    desktop.nextChosenFolder = classFolder();
    run("addFolderToLibrary");
    ASSERT_EQ(desktop.boxes.size(), 1);
    EXPECT_TRUE(desktop.boxes[0].startsWith(u"information|比对库|比对库“班级论文.vlib”：新加入 2 篇，更新 0 篇，"
                                            u"未变 0 篇，内容重复 0 篇，无法读取 1 篇。\n无法读取 bad.bin："_qs))
        << desktop.boxes[0].toStdString();
    EXPECT_EQ(menu.current->text(), u"当前比对库：班级论文.vlib（2 篇文档）"_qs);

    desktop.boxes.clear();
    run("addFolderToLibrary");
    EXPECT_TRUE(desktop.boxes.value(0).contains(u"新加入 0 篇，更新 0 篇，未变 2 篇"_qs))
        << desktop.boxes.value(0).toStdString();
}

TEST_F(LibraryMenuTest, CheckingShowsTheDocumentsFoundAsReferenceFiles)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    desktop.nextChosenFolder = classFolder();
    run("addFolderToLibrary");
    desktop.boxes.clear();

    EXPECT_TRUE(form.references->isHidden());
    run("checkWithLibrary");
    EXPECT_TRUE(desktop.boxes.isEmpty()) << desktop.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(form.references->isVisible());
    ASSERT_EQ(form.references->table->rowCount(), 1);
    EXPECT_EQ(form.references->table->item(0, ReferencePanel::NameColumn)->text(), u"earlier.txt"_qs);
    EXPECT_EQ(form.references->table->item(0, ReferencePanel::SentencesColumn)->text(), u"3"_qs);
    EXPECT_EQ(form.RichTextBox1->colorAt(0), kBlack);
    for (qsizetype offset = kOwnSentence.size(); offset < kArticle.size(); ++offset)
        ASSERT_EQ(form.RichTextBox1->colorAt(int(offset)), kRed) << offset;
    EXPECT_TRUE(form.Label1->text().contains(u" 3 句， %1 字"_qs.arg(kShared.size())))
        << form.Label1->text().toStdString();
}

TEST_F(LibraryMenuTest, AnArticleFoundNowhereGetsAMessage)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    form.RichTextBox1->setText(u"这篇文章和比对库里的文档毫无关系。"_qs);
    run("checkWithLibrary");
    EXPECT_EQ(desktop.boxes, QStringList{u"information|比对库|比对库中没有与文章重复的文档。"_qs});
    EXPECT_TRUE(form.references->isHidden());
}

// The box that ends a quick job stays open a while: the job's progress dialog does not come up after it.
TEST_F(LibraryMenuTest, NoProgressDialogComesUpOnceTheJobHasEnded)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    form.RichTextBox1->setText(u"这篇文章和比对库里的文档毫无关系。"_qs);
    bool progressShown = false;
    desktop.whileBoxOpen = [&] {
        // A nested loop as a message box runs: objects deleted later stay until it ends.
        QEventLoop box;
        QTimer::singleShot(form.findChild<QProgressDialog *>()->minimumDuration() + 500, &box, &QEventLoop::quit);
        box.exec();
        for (const QProgressDialog *dialog : form.findChildren<QProgressDialog *>())
            progressShown = progressShown || dialog->isVisible();
    };
    run("checkWithLibrary");
    ASSERT_EQ(desktop.boxes.size(), 1);
    EXPECT_FALSE(progressShown);
}

TEST_F(LibraryMenuTest, AnEmptyArticleIsNotChecked)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    form.RichTextBox1->setText(u"  "_qs);
    command("checkWithLibrary")->trigger();
    EXPECT_EQ(desktop.boxes, QStringList{u"information|比对库|请先在左边放入要检测的文章。"_qs});
}

TEST_F(LibraryMenuTest, CancellingAnAddKeepsWhatWasStoredAndSaysSo)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    const qsizetype count = 4 * QThread::idealThreadCount() + 40;
    for (qsizetype k = 0; k < count; ++k)
        write(u"many/%1.txt"_qs.arg(k, 3, 10, QChar(u'0')), (kOtherThesis.repeated(200) + QString::number(k)).toUtf8());
    desktop.nextChosenFolder = folder.filePath(u"many"_qs);
    QSignalSpy finished(&menu, &LibraryMenu::jobFinished);
    command("addFolderToLibrary")->trigger();
    // The dialog of the job that opened the library may still wait to be deleted: this job's is the last.
    const auto dialogs = form.findChildren<QProgressDialog *>(u"libraryProgress"_qs);
    ASSERT_FALSE(dialogs.isEmpty());
    dialogs.last()->findChild<QPushButton *>()->click();
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(desktop.boxes.size(), 1);
    EXPECT_TRUE(desktop.boxes[0].contains(u"已取消：其余的文件没有加入。"_qs)) << desktop.boxes[0].toStdString();
    const QRegularExpressionMatch added = QRegularExpression(u"新加入 (\\d+) 篇"_qs).match(desktop.boxes[0]);
    ASSERT_TRUE(added.hasMatch());
    EXPECT_LT(added.captured(1).toInt(), count);
    EXPECT_EQ(menu.current->text(), u"当前比对库：library.vlib（%1 篇文档）"_qs.arg(added.captured(1)));
}

TEST_F(LibraryMenuTest, ALibraryFileThatHasGoneIsNotMadeAnew)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    ASSERT_TRUE(QFile::remove(menu.location()));
    run("checkWithLibrary");
    EXPECT_EQ(desktop.boxes, QStringList{u"critical|比对库|无法用比对库检测：找不到比对库文件“library.vlib”，"
                                         u"请重新打开或新建比对库。"_qs});
    EXPECT_FALSE(QFile::exists(folder.filePath(u"library.vlib"_qs)));
}

// The window goes while its library is being checked: the work stops without touching it.
TEST_F(LibraryMenuTest, AWindowClosedDuringAJobLeavesNothingBehind)
{
    openLibraryFile(folder.filePath(u"library.vlib"_qs));
    desktop.nextChosenFolder = classFolder();
    run("addFolderToLibrary");
    desktop.boxes.clear();
    auto *other = new Form2(totals, kArticle, desktop);
    auto *commands = new LibraryMenu(*other, desktop, menu.location());
    commands->menu->findChild<QAction *>(u"checkWithLibrary"_qs)->trigger();
    delete other;
    waitForBackgroundWork();
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.boxes.isEmpty()) << desktop.boxes.join(u'\n').toStdString();
}

struct RefusedLocation {
    const char *name;
    QString typed;        // a connection string; empty to choose the file below
    QByteArray fileBytes; // the file chosen
    QString message;      // what the box says
};

void PrintTo(const RefusedLocation &refused, std::ostream *out)
{
    *out << refused.name;
}

class RefusedLocations : public LibraryMenuTest, public ::testing::WithParamInterface<RefusedLocation> {};

// A location that cannot be used gets a message, and the library in use stays.
TEST_P(RefusedLocations, GetAMessageAndTheLibraryInUseStays)
{
    openLibraryFile(folder.filePath(u"good.vlib"_qs));
    const QString good = menu.location();
    if (GetParam().typed.isEmpty()) {
        openLibraryFile(write(u"bad.vlib"_qs, GetParam().fileBytes));
    } else {
        desktop.nextText = GetParam().typed;
        QSignalSpy finished(&menu, &LibraryMenu::jobFinished);
        command("connectLibraryServer")->trigger();
        // A text that is no connection string is refused at once, without a job.
        if (desktop.boxes.isEmpty()) {
            ASSERT_TRUE(finished.wait(20000));
        }
    }
    ASSERT_EQ(desktop.boxes.size(), 1);
    EXPECT_TRUE(desktop.boxes[0].startsWith(u"critical|比对库|"_qs)) << desktop.boxes[0].toStdString();
    EXPECT_TRUE(desktop.boxes[0].contains(GetParam().message)) << desktop.boxes[0].toStdString();
    EXPECT_EQ(menu.location(), good);
    EXPECT_TRUE(command("checkWithLibrary")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    LibraryMenuTest, RefusedLocations,
    ::testing::Values(
        RefusedLocation{
            "damaged_file", {}, QByteArray(5000, 'x'), u"bad.vlib 不是可用的比对库：文件已损坏或不是比对库"_qs},
        RefusedLocation{
            "not_a_connection_string", u"mysql://db.example/library"_qs, {}, u"连接地址应以 postgresql:// 开头。"_qs},
        RefusedLocation{"unreachable_server",
                        u"postgresql://postgres:secret@127.0.0.1:1/library"_qs,
                        {},
                        u"无法打开比对库 postgresql://postgres@127.0.0.1:1/library："_qs}),
    [](const ::testing::TestParamInfo<RefusedLocation> &info) { return std::string(info.param.name); });

// The same commands on a library shared on a server.
TEST_F(LibraryMenuTest, ALibraryOnAServerIsUsedAsAFileIs)
{
    LocalPostgres server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString location = server.createDatabase(u"shared_library"_qs);
    ASSERT_FALSE(location.isEmpty()) << server.error().toStdString();
    desktop.nextText = location;
    QSignalSpy finished(&menu, &LibraryMenu::jobFinished);
    command("connectLibraryServer")->trigger();
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_TRUE(desktop.boxes.isEmpty()) << desktop.boxes.join(u'\n').toStdString();
    EXPECT_EQ(desktop.textQuestions.size(), 1);
    EXPECT_TRUE(menu.current->text().endsWith(u"（0 篇文档）"_qs)) << menu.current->text().toStdString();

    desktop.nextChosenFolder = classFolder();
    run("addFolderToLibrary");
    desktop.boxes.clear();
    run("checkWithLibrary");
    EXPECT_TRUE(desktop.boxes.isEmpty()) << desktop.boxes.join(u'\n').toStdString();
    ASSERT_EQ(form.references->table->rowCount(), 1);
    EXPECT_EQ(form.RichTextBox1->colorAt(int(kOwnSentence.size())), kRed);
}

} // namespace
} // namespace veltrik
