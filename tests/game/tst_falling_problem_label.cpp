// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_font.h"
#include "game/falling_problem_label.h"
#include "game/game_layout.h"

#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <memory>

namespace {

// What changes between two renders.
enum Change { NoChange, NewText, NewFont, NewSize, NewAlignment, NewColour, NewFace, Moved };

// What lies under the falling label: nothing, another label whose text meets the falling
// label's, or another label whose text lies in the falling label but beside its text.
enum Under { NothingUnder, TextUnderText, TextBesideText };

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Under)

// Two windows alike, one with a falling problem label and one with the plain QLabel the game
// used before it; both must render the same pixels.
class FallingProblemLabelTest : public QObject
{
    Q_OBJECT

private:
    struct Scene
    {
        std::unique_ptr<QWidget> window;
        QLabel* label = nullptr;
    };

    template <typename Label> static Scene makeScene(Under what)
    {
        Scene scene { std::make_unique<QWidget>(), nullptr };
        scene.window->resize(400, 120);
        if (what != NothingUnder) {
            // Made first, so it lies under the falling label.
            auto* under = new QLabel(QStringLiteral("88+88="), scene.window.get());
            under->setFont(WindowFont(layout::FallingFontPixels));
            under->setAlignment(Qt::AlignRight | Qt::AlignTop);
            under->setGeometry(
                what == TextUnderText ? 60 : -70, 20, layout::FallingWidth, layout::FallingHeight);
        }
        scene.label = new Label(QStringLiteral("Label1"), scene.window.get());
        scene.label->setFont(WindowFont(layout::FallingFontPixels));
        scene.label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        scene.label->setGeometry(40, 30, layout::FallingWidth, layout::FallingHeight);
        return scene;
    }

    static QImage render(const Scene& scene, int ratio = 1)
    {
        QImage image(scene.window->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        scene.window->render(&image);
        return image;
    }

    static void change(const Scene& scene, Change what)
    {
        QLabel* label = scene.label;
        switch (what) {
        case NoChange:
            break;
        case NewText:
            label->setText(QStringLiteral("17-9="));
            break;
        case NewFont:
            label->setFont(WindowFont(24));
            break;
        case NewSize:
            label->resize(90, 25);
            break;
        case NewAlignment:
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            break;
        case NewColour: {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::darkMagenta);
            label->setPalette(palette);
            break;
        }
        case NewFace: {
            QPalette palette = scene.window->palette();
            palette.setColor(QPalette::Window, QColor(200, 230, 250));
            scene.window->setPalette(palette);
            break;
        }
        case Moved:
            label->move(label->x() + 7, label->y() + 13);
            break;
        }
    }

    static FallingProblemLabel* falling(const Scene& scene)
    {
        return static_cast<FallingProblemLabel*>(scene.label);
    }

private slots:
    // The kept picture must give the label's own pixels: a short problem, one wider than the
    // label that loses its beginning, no text at all, and the text a label has when created;
    // at the ordinary ratio and at twice it; and partly over another label, whose text must show
    // through, where it meets the label's text and where it lies beside it.
    void looksLikePlainLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<Under>("under");
        QTest::newRow("short") << "5+7=" << 1 << NothingUnder;
        QTest::newRow("wider than the label") << "2147483647*2147483647=" << 1 << NothingUnder;
        QTest::newRow("empty") << "" << 1 << NothingUnder;
        QTest::newRow("as created") << "Label1" << 1 << NothingUnder;
        QTest::newRow("twice the ratio") << "12*30=" << 2 << NothingUnder;
        QTest::newRow("long, twice the ratio") << "2147483647*2147483647=" << 2 << NothingUnder;
        QTest::newRow("over another label") << "13+29=" << 1 << TextUnderText;
        QTest::newRow("wider, over another label")
            << "2147483647*2147483647=" << 1 << TextUnderText;
        QTest::newRow("over another label, twice the ratio") << "13+29=" << 2 << TextUnderText;
        QTest::newRow("beside another label's text") << "5+7=" << 1 << TextBesideText;
        QTest::newRow("beside another label's text, twice the ratio")
            << "5+7=" << 2 << TextBesideText;
        QTest::newRow("empty, over another label's text") << "" << 1 << TextBesideText;
    }
    void looksLikePlainLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, ratio);
        QFETCH(Under, under);
        const Scene plain = makeScene<QLabel>(under);
        const Scene kept = makeScene<FallingProblemLabel>(under);
        plain.label->setText(text);
        kept.label->setText(text);

        const QImage expected = render(plain, ratio);
        QCOMPARE(render(kept, ratio), expected);
        QVERIFY(falling(kept)->lastPaintCopied());
        // The second paint copies the picture kept from the first.
        QCOMPARE(render(kept, ratio), expected);
        QVERIFY(falling(kept)->lastPaintCopied());
    }

    // A picture or layout kept from before a change must not be shown after it.
    void pictureFollowsChanges_data()
    {
        QTest::addColumn<Change>("what");
        QTest::addColumn<Under>("under");
        QTest::newRow("text") << NewText << NothingUnder;
        QTest::newRow("font") << NewFont << NothingUnder;
        QTest::newRow("size") << NewSize << NothingUnder;
        QTest::newRow("alignment") << NewAlignment << NothingUnder;
        QTest::newRow("text colour") << NewColour << NothingUnder;
        QTest::newRow("window face") << NewFace << NothingUnder;
        QTest::newRow("place") << Moved << NothingUnder;
        QTest::newRow("text, over another label") << NewText << TextUnderText;
        QTest::newRow("font, over another label") << NewFont << TextUnderText;
        QTest::newRow("alignment, over another label") << NewAlignment << TextUnderText;
        QTest::newRow("text colour, over another label") << NewColour << TextUnderText;
    }
    void pictureFollowsChanges()
    {
        QFETCH(Change, what);
        QFETCH(Under, under);
        const Scene plain = makeScene<QLabel>(under);
        const Scene kept = makeScene<FallingProblemLabel>(under);
        kept.label->setText(QStringLiteral("6+8="));
        plain.label->setText(QStringLiteral("6+8="));
        const QImage before = render(kept);
        QCOMPARE(before, render(plain));

        change(plain, what);
        change(kept, what);
        const QImage expected = render(plain);
        QVERIFY(expected != before);
        QCOMPARE(render(kept), expected);
        QVERIFY(falling(kept)->lastPaintCopied());
    }
};

QTEST_MAIN(FallingProblemLabelTest)
#include "tst_falling_problem_label.moc"
