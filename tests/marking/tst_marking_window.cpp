// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/grade_entry.h"
#include "marking/marked_page.h"
#include "marking/marked_page_view.h"
#include "marking/marking_dialogs.h"
#include "marking/marking_window.h"
#include "sheet/tform1.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <map>

using numora::grading::AnswerReading;
using numora::grading::GradedPhoto;
using numora::grading::GradingOutcome;
using numora::grading::PartOnPhoto;
using numora::grading::ProblemOnPhoto;
using numora::grading::Verdict;

namespace {

// An answer line at row `row` of a plain page, in its pixels.
QPolygonF Line(int row, int column = 0)
{
    // Columns are 200 pixels apart and an answer is 120 wide, so two parts on one row never touch.
    // Row 1, column 1 covers x 440 to 560 and y 360 to 410, well inside the 1200 by 1600 page of
    // DescribedPage.
    return QPolygonF(QRectF(240 + column * 200, 200 + row * 160, 120, 50));
}

PartOnPhoto Part(std::string expected, std::string read, bool sure, QPolygonF place)
{
    return { std::move(expected), AnswerReading { std::move(read), sure }, std::move(place) };
}

// A white page of three problems: right, wrong in its remainder, and unsure.
GradedPhoto DescribedPage(const QString& path)
{
    GradedPhoto photo;
    photo.path = path;
    photo.outcome = GradingOutcome::Graded;
    photo.image = QImage(1200, 1600, QImage::Format_RGB32);
    photo.image.fill(Qt::white);
    photo.title = QStringLiteral("有余数除法");
    photo.sheetNumber = 1;
    photo.paperNumber = QStringLiteral("2024-1");
    // The verdicts are fixed here, not judged from the readings, and the tests lean on them: one
    // right of three gives the score 1/3 before any correction. 29÷4 is 7 remainder 1, and the
    // remainder was surely read as 2.
    photo.problems = {
        { "12+5=", { Part("17", "17", true, Line(0)) }, Verdict::Right },
        { "29÷4=", { Part("7", "7", true, Line(1)), Part("1", "2", true, Line(1, 1)) },
            Verdict::Wrong },
        { "3×4=", { Part("12", "1", false, Line(2)) }, Verdict::Unsure },
    };
    return photo;
}

// The image stays null and the message names b.jpg whatever the path, so a test that paints this
// photo must first give it an image.
GradedPhoto NotGradable(const QString& path)
{
    GradedPhoto photo;
    photo.path = path;
    photo.outcome = GradingOutcome::NoSheet;
    photo.message = QStringLiteral("b.jpg：照片里没有找到卷子。");
    return photo;
}

// Answers at once with what a test has put into its fields, so no real file or print dialog stops
// the run. The fields keep their values from one test to the next, so each test sets those it
// depends on.
struct AnsweringDialogs : MarkingDialogs
{
    QStringList photos;
    QString pdfPath;
    // The page count of the latest print call; a second call replaces it instead of adding to it.
    std::size_t printedPages = 0;

    QStringList choosePhotos(QWidget*) override { return photos; }
    QString chooseMarkedPdfPath(QWidget*) override { return pdfPath; }
    PrintOutcome print(QWidget*, const std::vector<GradedPhoto>& pages) override
    {
        printedPages = pages.size();
        return PrintOutcome::Printed;
    }
};

// Grades by the photo's name: "b" is no sheet, any other a described page.
GradedPhoto FakeGrade(const QString& path)
{
    // Only the name is looked at and the file is never opened, so tests may pass paths that do not
    // exist. A folder before the name makes no difference.
    return QFileInfo(path).baseName() == QLatin1String("b") ? NotGradable(path)
                                                            : DescribedPage(path);
}

bool IsRed(QRgb pixel)
{
    // White paper fails on green and blue, black print fails on red. A pure red pixel blended half
    // with white, about (255, 128, 128), does not count either, so the faint edge of a stroke is
    // not taken for the stroke.
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Counts the page objects in the raw bytes of the file, which works as long as they are written
// uncompressed. A file that cannot be opened gives -1, which no expected count can equal.
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead keeps out /Type /Pages, the node that holds the page tree; without it every
    // file would count at least one page too many.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int pages = 0;
    // Latin-1 turns each byte into one character, so the binary streams between the objects cannot
    // upset the decoding.
    for (auto match = page.globalMatch(QString::fromLatin1(file.readAll())); match.hasNext();
         match.next())
        ++pages;
    return pages;
}

} // namespace

// Qt Test runs all the slots on one object, so both dialog members are shared by every test while
// each test builds its own window. A test that provokes an error has to clear it, or a later check
// for no errors would fail.
class TestMarkingWindow : public QObject
{
    Q_OBJECT

    RecordingDialogs m_dialogs;
    AnsweringDialogs m_markingDialogs;

private slots:
    void marksStandBesideTheAnswers_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QList<QPointF>>("red");
        QTest::addColumn<QList<QPointF>>("clear");
        // Points of the mark's square, from its top-left (0, 0) to its bottom-right (1, 1).
        QTest::newRow("✓") << 0 << QList<QPointF> { { 0.95, 0.05 }, { 0.38, 0.85 } }
                           << QList<QPointF> { { 0.15, 0.15 }, { 0.85, 0.85 } };
        // The red points lie on the two diagonals, the last where they cross; the clear ones are
        // near the middle of the top and left edges, between the strokes.
        QTest::newRow("✗") << 1 << QList<QPointF> { { 0.25, 0.25 }, { 0.75, 0.25 }, { 0.5, 0.5 } }
                           << QList<QPointF> { { 0.5, 0.1 }, { 0.1, 0.5 } };
        // No point is required to be red for this sign; the count of red pixels in the test is
        // what proves that it was drawn.
        QTest::newRow("?") << 2 << QList<QPointF> {} << QList<QPointF> { { 0.02, 0.98 } };
    }

    void marksStandBesideTheAnswers()
    {
        QFETCH(int, problem);
        QFETCH(QList<QPointF>, red);
        QFETCH(QList<QPointF>, clear);
        const GradedPhoto photo = DescribedPage(QStringLiteral("a.jpg"));
        // The image is not filled, so the white has to come from the photo being painted over all
        // of it. It has the photo's size, so places on the photo can be used as pixels of the page
        // unchanged.
        QImage page(photo.image.size(), QImage::Format_RGB32);
        {
            QPainter painter(&page);
            PaintMarkedPage(painter, page.rect(), photo);
        }
        const QRectF mark = MarkRect(photo, std::size_t(problem));
        // Joining with a null rectangle gives the other one, so the empty start adds no corner at
        // (0, 0). For the division, the parts at x 240 to 360 and 440 to 560 become 240 to 560,
        // and the mark must stand beyond the remainder.
        QRectF answer;
        for (const PartOnPhoto& part : photo.problems[std::size_t(problem)].parts)
            answer = answer.united(part.place.boundingRect());
        // Beside the answer, on its line, not over the digits.
        QVERIFY(mark.left() >= answer.right() - mark.width() * 0.2);
        QVERIFY(mark.top() < answer.center().y() && mark.bottom() > answer.center().y());
        const auto at = [&](const QPointF& point) {
            return page.pixel(
                (mark.topLeft() + QPointF(point.x() * mark.width(), point.y() * mark.height()))
                    .toPoint());
        };
        for (const QPointF& point : red)
            QVERIFY2(IsRed(at(point)),
                qPrintable(QStringLiteral("(%1, %2) is not red").arg(point.x()).arg(point.y())));
        for (const QPointF& point : clear)
            QVERIFY(!IsRed(at(point)));
        // Catches a mark that was never drawn, which the clear points alone would let through.
        int redPixels = 0;
        for (int y = int(mark.top()); y < int(mark.bottom()); ++y)
            for (int x = int(mark.left()); x < int(mark.right()); ++x)
                redPixels += IsRed(page.pixel(x, y)) ? 1 : 0;
        QVERIFY(redPixels > 10);
        // Nothing red over the answer's digits.
        for (int y = int(answer.top()) + 2; y < int(answer.bottom()) - 2; ++y)
            QVERIFY(!IsRed(page.pixel(int(answer.center().x()), y)));
    }

    void aCorrectionIsJudgedAtOnce_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("remainder");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("score");
        // The first problem is already right and the third stays unsure, so putting the division
        // right makes 2/3.
        QTest::newRow("right now") << "7"
                                   << "1" << true << int(Verdict::Right) << "得分 2/3";
        QTest::newRow("still wrong") << "7"
                                     << "3" << true << int(Verdict::Wrong) << "得分 1/3";
        // Digits typed with a Chinese input method in full width must count as the plain ones.
        QTest::newRow("full-width digits") << "７"
                                           << "１" << true << int(Verdict::Right) << "得分 2/3";
        // An empty answer is a valid correction: it is taken, and judged wrong.
        QTest::newRow("left empty") << ""
                                    << "" << true << int(Verdict::Wrong) << "得分 1/3";
        // The remainder is refused, so the verdict and the score stay as they were before the
        // correction.
        QTest::newRow("not a number") << "7"
                                      << "一" << false << int(Verdict::Wrong) << "得分 1/3";
    }

    void aCorrectionIsJudgedAtOnce()
    {
        QFETCH(QString, answer);
        QFETCH(QString, remainder);
        QFETCH(bool, taken);
        QFETCH(int, verdict);
        QFETCH(QString, score);
        MarkingWindow window(nullptr, m_dialogs, m_markingDialogs, FakeGrade);
        window.resize(900, 700);
        window.open({ QStringLiteral("a.jpg") });
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* view = window.findChild<MarkedPageView*>(QStringLiteral("page"));
        auto* scoreLabel = window.findChild<QLabel*>(QStringLiteral("score"));
        QCOMPARE(scoreLabel->text(), QStringLiteral("得分 1/3"));

        // A click on the wrong problem's remainder chooses it and shows what was read.
        const GradedPhoto& page = window.pages().front();
        // The centre of the remainder is (500, 385) on the page; inView turns it into the view's
        // own coordinates, because the page need not be drawn at its full size.
        QTest::mouseClick(view, Qt::LeftButton, {},
            view->inView(page.problems[1].parts[1].place.boundingRect().center()).toPoint());
        QCOMPARE(view->selected(), 1);
        QVERIFY(
            window.findChild<QLabel*>(QStringLiteral("problem"))->text().contains("读到 7 余 2"));

        window.findChild<QLineEdit*>(QStringLiteral("answer"))->setText(answer);
        window.findChild<QLineEdit*>(QStringLiteral("remainder"))->setText(remainder);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
        // The reference was taken before the correction, so this also requires the window to
        // change the page in place and not to replace its list.
        QCOMPARE(int(page.problems[1].verdict), verdict);
        QCOMPARE(scoreLabel->text(), score);
        QVERIFY(window.findChild<QListWidget*>(QStringLiteral("pages"))
                    ->item(0)
                    ->text()
                    .contains(score));
        // The editor's message is empty exactly when the correction was taken; a refusal is told
        // there and not in an error dialog, as the next check confirms.
        QCOMPARE(
            window.findChild<QLabel*>(QStringLiteral("editorMessage"))->text().isEmpty(), taken);
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void mistakesGoOnWithTheProblemsMarkedWrong()
    {
        MarkingWindow window(nullptr, m_dialogs, m_markingDialogs, FakeGrade);
        std::vector<std::string> handedOver;
        window.setMistakesOpener([&](std::vector<std::string> wrong) { handedOver = wrong; });
        window.addPhotos(
            { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") });
        // The first page's wrong problem put right, its unsure one judged wrong by hand.
        window.showPage(0);
        window.selectProblem(1);
        QVERIFY(window.correctReading({ QStringLiteral("7"), QStringLiteral("1") }));
        window.selectProblem(2);
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("markWrong")), Qt::LeftButton);
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("mistakes")), Qt::LeftButton);
        // The first page gives only the problem marked wrong by hand, the third only its untouched
        // division, in page order. The unsure 3×4= of the third page is left out, and b.jpg has no
        // problems to give.
        QCOMPARE(handedOver, (std::vector<std::string> { "3×4=", "29÷4=" }));
    }

    void anUngradablePhotoIsListedWithItsMessage()
    {
        MarkingWindow window(nullptr, m_dialogs, m_markingDialogs, FakeGrade);
        m_markingDialogs.photos = { QStringLiteral("a.jpg"), QStringLiteral("b.jpg") };
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("addPhotos")), Qt::LeftButton);
        // The same photo again is not graded twice.
        window.addPhotos({ QStringLiteral("b.jpg") });
        QCOMPARE(window.pages().size(), std::size_t(2));
        auto* list = window.findChild<QListWidget*>(QStringLiteral("pages"));
        QCOMPARE(list->count(), 2);
        QVERIFY(list->item(0)->text().contains(QStringLiteral("得分 1/3")));
        QVERIFY(list->item(1)->text().contains(QStringLiteral("照片里没有找到卷子")));
        list->setCurrentRow(1);
        QCOMPARE(window.currentPage(), 1);
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("message"))->text(),
            QStringLiteral("b.jpg：照片里没有找到卷子。"));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("score"))->text().isEmpty());

        // Shown as photographed, with no score painted over it.
        GradedPhoto photo = NotGradable(QStringLiteral("b.jpg"));
        photo.image = QImage(400, 300, QImage::Format_RGB32);
        photo.image.fill(Qt::white);
        QImage page(photo.image.size(), QImage::Format_RGB32);
        {
            QPainter painter(&page);
            PaintMarkedPage(painter, page.rect(), photo);
        }
        // The images are compared pixel by pixel, so a single painted stroke would fail this.
        QCOMPARE(page, photo.image);
    }

    void aMissingModuleIsSaidPlainly()
    {
        // The test program has no grading module beside it.
        ModuleGrader grader;
        // The grader is declared before the window and so outlives it, which the reference
        // captured here needs.
        MarkingWindow window(nullptr, m_dialogs, m_markingDialogs,
            [&grader](const QString& path) { return grader(path); });
        window.addPhotos({ QStringLiteral("a.jpg") });
        QCOMPARE(window.pages().front().outcome, GradingOutcome::NoModule);
        // Only the beginning of the message is compared; what follows the colon is left open.
        QVERIFY(window.findChild<QListWidget*>(QStringLiteral("pages"))
                    ->item(0)
                    ->text()
                    .contains(QStringLiteral("无法载入批改模块 numora-grading：")));
        QVERIFY(m_dialogs.errors.isEmpty());
    }

    void theExportHasOnePagePerGradedPhoto()
    {
        QTemporaryDir folder;
        MarkingWindow window(nullptr, m_dialogs, m_markingDialogs, FakeGrade);
        window.addPhotos({ folder.filePath(QStringLiteral("a.jpg")),
            folder.filePath(QStringLiteral("b.jpg")), folder.filePath(QStringLiteral("c.jpg")) });
        m_markingDialogs.pdfPath = folder.filePath(QStringLiteral("批改.pdf"));
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("exportMarked")), Qt::LeftButton);
        QVERIFY(m_dialogs.errors.isEmpty());
        // Three photos were added, but b.jpg could not be graded and gets no page; printing below
        // leaves it out as well.
        QCOMPARE(PdfPages(m_markingDialogs.pdfPath), 2);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("print")), Qt::LeftButton);
        QCOMPARE(m_markingDialogs.printedPages, std::size_t(2));

        // Never over a photo: the photo stays as it was.
        const QString photo = folder.filePath(QStringLiteral("a.jpg"));
        {
            // The block closes the file, so its content is on disk before the export is pointed at
            // it.
            QFile file(photo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("photo");
        }
        m_markingDialogs.pdfPath = photo;
        QTest::mouseClick(
            window.findChild<QPushButton*>(QStringLiteral("exportMarked")), Qt::LeftButton);
        QCOMPARE(m_dialogs.errors.size(), 1);
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("photo"));
        // The dialogs are shared with the other tests, so the error provoked here must not remain.
        m_dialogs.errors.clear();
    }

    void theMainWindowOpensItFromItsMenuItsKeyAndDroppedPictures()
    {
        ScriptedRandom random;
        TForm1 form(random, m_dialogs, ".");
        std::vector<QStringList> opened;
        form.setMarkingOpener([&](QStringList photos) { opened.push_back(photos); });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QPoint corner(2, 2);
        // Queued before the menu is opened, because sendEvent does not return while a menu runs
        // its own event loop; the timer then fires inside that loop, where the popup can be
        // reached.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("批改…"))
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, corner, form.mapToGlobal(corner));
        QApplication::sendEvent(&form, &menu);
        QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
        // Both drag events keep only a pointer to this data, so it has to outlive them.
        QMimeData data;
        // The text file must be left out of what is handed over, and the suffix in capitals must
        // still count as a picture.
        data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/sheet.png")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/scan.JPG")) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &drop);
        QCOMPARE(opened,
            (std::vector<QStringList> {
                {}, { QStringLiteral("/tmp/sheet.png"), QStringLiteral("/tmp/scan.JPG") } }));
    }
};

// Creates the QApplication that widgets need before the test object is built. The moc file is
// included below because a Q_OBJECT class defined in a source file has its generated code compiled
// along with it.
QTEST_MAIN(TestMarkingWindow)
#include "tst_marking_window.moc"
