// Check Results and Why This Place in the main program: the menu entry shows
// the verdict on the championship folder, the result pages and the marks
// view open the explanation (F8, the context menu, the button), and the
// dialog tells the hand-worked O.D. of Anna, Berta, Clara and Dora in words.
#include "CRinkscore/forms/TFormCheckResults.h"
#include "CRinkscore/forms/TFormExplain.h"
#include "CRinkscore/marks/TFormViewMarks.h"
#include "CRinkscore/reports/TFormViewBitmap.h"
#include "CRinkscore/shell/TFormApplication.h"
#include "mainwindowfixture.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Marks both short-program lines as entered and stores the given marks judge by judge, narrowed to
// int8_t.
void shortMarks(Teilnehmer &t, std::initializer_list<int> a, std::initializer_list<int> b)
{
    t.Line[LINE_SHORT_A].bEntered = 1;
    t.Line[LINE_SHORT_B].bEntered = 1;
    int j = 0;
    for (int m : a)
        t.Line[LINE_SHORT_A].Mark[j++] = static_cast<int8_t>(m);
    j = 0;
    for (int m : b)
        t.Line[LINE_SHORT_B].Mark[j++] = static_cast<int8_t>(m);
}

// The O.D. worked out in tests/tools/test_cli_check.cpp: Anna, Clara, Berta,
// Dora, decided by total victories 60, 55, 50.
std::unique_ptr<_Competition> makeDance(const std::string &path)
{
    // The competitors are numbered in the order of the names: 1 is Anna, 2 Berta, 3 Clara and 4
    // Dora. The tests below pick them by these numbers.
    return rol::test::CompetitionBuilder(CK_SoloDance, CM_CIPA)
        .parts(false, true, false)
        .judges(3)
        .competitors(4)
        .fill([](KDA &, Teilnehmer *tene) {
            const char *names[] = {"Anna", "Berta", "Clara", "Dora"};
            for (int n = 0; n < 4; ++n)
                rol::setField(tene[n].szName[0], names[n]);
            // Anna, Berta and Clara share 50, 50, 50 on line A and differ only on line B; Dora
            // differs on line A.
            shortMarks(tene[0], {50, 50, 50}, {52, 50, 51});
            shortMarks(tene[1], {50, 50, 50}, {51, 52, 50});
            shortMarks(tene[2], {50, 50, 50}, {50, 51, 52});
            shortMarks(tene[3], {50, 49, 51}, {50, 50, 50});
        })
        .calculated()
        .write(path);
}

class CheckExplain : public rol::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The file is written before the base SetUp, so the folder already holds it. A fatal
        // failure there ends SetUp before the open is tried.
        makeDance(dir.file("DATA001B.ROL"));
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(app->openCompetition(dir.file("DATA001B.ROL").c_str()));
    }
    // Runs fn on the next modal dialog once it is shown, then closes it.
    template <typename Fn> void inNextModal(Fn fn)
    {
        // A zero timer fires from the event loop, which the modal dialog's own loop keeps running.
        // It must therefore be set up before the action that opens the dialog. The reject ends
        // that loop and lets the action return.
        QTimer::singleShot(0, [fn] {
            // Waits at most five seconds. With no dialog, the failure is recorded and nothing is
            // closed.
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000)) {
                ADD_FAILURE() << "no dialog was shown";
                return;
            }
            QWidget *pDialog = QApplication::activeModalWidget();
            // An ASSERT inside fn only leaves fn, so the dialog is still rejected below.
            fn(pDialog);
            static_cast<QDialog *>(pDialog)->reject();
        });
    }
};

TEST_F(CheckExplain, CheckResultsShowsTheVerdictOfTheFolder)
{
    bool bShown = false;
    inNextModal([&](QWidget *pDialog) {
        auto *pForm = qobject_cast<TFormCheckResults *>(pDialog);
        ASSERT_NE(pForm, nullptr);
        EXPECT_TRUE(pForm->Summary->text().startsWith(QStringLiteral("Every stored result of the 1 competition")))
            << pForm->Summary->text().toStdString();
        EXPECT_TRUE(pForm->Memo1->toPlainText().contains(QStringLiteral("result 2 O.D./O.S.P.: OK")));
        bShown = true;
    });
    // trigger returns only after the timer has rejected the dialog, so bShown is already set when
    // it is checked.
    app->CheckResults1->trigger();
    EXPECT_TRUE(bShown);

    // A stored place changed behind the program's back is found.
    {
        // A separate competition object reads and writes the file directly. The block ends it
        // before the menu entry reads the folder again.
        _Competition comp;
        comp.setCompFileName(dir.file("DATA001B.ROL").c_str());
        ASSERT_EQ(comp.load(), RFC_OK);
        Erg erg{};
        ASSERT_EQ(comp.loadResult(RES_SHORT, &erg, nullptr), RFC_OK);
        erg.Line[0].Place = 2;
        // The value-initialised array is filled from the file, so the result is saved back with
        // its table as loaded.
        std::unique_ptr<TovRow[]> tov(new TovRow[TMaxTene]());
        ASSERT_EQ(comp.loadResult(RES_SHORT, nullptr, tov.get()), RFC_OK);
        ASSERT_EQ(comp.saveResult(RES_SHORT, &erg, tov.get()), RFC_OK);
    }
    bShown = false;
    inNextModal([&](QWidget *pDialog) {
        auto *pForm = qobject_cast<TFormCheckResults *>(pDialog);
        ASSERT_NE(pForm, nullptr);
        EXPECT_TRUE(pForm->Summary->text().startsWith(QStringLiteral("1 of 1 competition(s) do not agree")));
        EXPECT_TRUE(pForm->Memo1->toPlainText().contains(
            QStringLiteral("line 1 (competitor 1) place: stored 2, calculated 1")));
        bShown = true;
    });
    app->CheckResults1->trigger();
    EXPECT_TRUE(bShown);
}

TEST_F(CheckExplain, TheDialogTellsThePlaceAndThePair)
{
    TFormExplain form;
    // Competitor 2 is Berta. Only the one result exists, so ResultBox has one entry.
    form.setCompetition(app->activeCompetition(), RES_SHORT, 2);
    EXPECT_EQ(form.ResultBox->count(), 1);
    EXPECT_TRUE(form.text().contains(QStringLiteral("Berta is 3rd in O.D./O.S.P.")));
    EXPECT_TRUE(form.text().contains(
        QStringLiteral("total victories: Anna 60, Clara 55, Berta 50. That gives Berta the 3rd place.")))
        << form.text().toStdString();
    // Selecting data 3 makes Clara the other competitor, and the text turns to the pair.
    form.OtherBox->setCurrentIndex(form.OtherBox->findData(3));
    EXPECT_TRUE(form.text().contains(QStringLiteral("Clara's total victories are more, 55 against 50: this decides.")))
        << form.text().toStdString();
}

TEST_F(CheckExplain, TheResultPageAsksWithF8AndTheOrderPageDoesNot)
{
    TFormViewBitmap *pView = app->FormViewBitmap;
    QSignalSpy spy(pView, &TFormViewBitmap::explainRequested);
    // An order page has nothing to explain, so F8 emits nothing there.
    pView->showReport(app->activeCompetition(), RK_ORDER, PART_SHORT, 0);
    QTest::keyClick(pView, Qt::Key_F8);
    EXPECT_EQ(spy.count(), 0);
    // The place-and-marks page of the short result can be explained: F8 then emits
    // explainRequested once and the dialog opens.
    pView->showReport(app->activeCompetition(), RK_PLACEMARKS, RES_SHORT, 0);
    EXPECT_EQ(pView->explainableResultKind(), RES_SHORT);

    bool bShown = false;
    inNextModal([&](QWidget *pDialog) {
        auto *pForm = qobject_cast<TFormExplain *>(pDialog);
        ASSERT_NE(pForm, nullptr);
        EXPECT_TRUE(pForm->text().contains(QStringLiteral("Anna is 1st in O.D./O.S.P.")))
            << pForm->text().toStdString();
        bShown = true;
    });
    QTest::keyClick(pView, Qt::Key_F8);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(bShown);
}

TEST_F(CheckExplain, TheMarksViewExplainsItsCompetitor)
{
    TFormViewMarks *pMarks = app->FormViewMarks;
    pMarks->setCompetition(app->activeCompetition());
    // Competitor 4 is Dora.
    pMarks->setCompetitor(4);
    bool bShown = false;
    inNextModal([&](QWidget *pDialog) {
        auto *pForm = qobject_cast<TFormExplain *>(pDialog);
        ASSERT_NE(pForm, nullptr);
        EXPECT_TRUE(pForm->text().contains(QStringLiteral("Dora is 4th in O.D./O.S.P.")))
            << pForm->text().toStdString();
        bShown = true;
    });
    pMarks->ExplainButton->click();
    EXPECT_TRUE(bShown);
}

} // namespace
