// The message box of the desktop: what the box shows and which answer each
// button gives, with the box answered from a zero-delay timer as a user
// would answer it; and a box asked for from another thread.
#include "CRinkscore/shell/guiplatform.h"
#include "platform/rolplatform.h"
#include "support/scopedhook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using rol::MsgAnswer;
using rol::MsgButtons;
using rol::MsgIcon;

namespace {

// What the box looked like when it was answered.
struct SeenBox {
    // Stays false if the timer never found a box; each test asserts it before trusting the other
    // fields.
    bool bFound = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // True when the box lives on the application's thread.
    bool bGuiThread = false;
};

// Answers the next modal message box by clicking button, or by pressing
// Escape when button is NoButton. The timer fires inside the box's own event
// loop; it looks again until the box is there.
void answerNextBox(QMessageBox::StandardButton button, SeenBox &seen)
{
    // seen is captured by reference, so it must outlive the box. Every caller keeps it on the
    // stack until the box has returned.
    QTimer::singleShot(0, [button, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No modal box yet: re-arms another zero-delay timer and keeps looking, without a limit.
        if (box == nullptr) {
            answerNextBox(button, seen);
            return;
        }
        seen.bFound = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton gives the push button; standardButton maps it back to its enum value, or
        // NoButton if none.
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.bGuiThread = box->thread() == QApplication::instance()->thread();
        // Escape tests the answer given when the box is closed without a button.
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

// Brings back the hooks that were installed before the test.
struct HookGuard {
    rol::test::ScopedHook<rol::MessageHandler> message{rol::setMessageHandler, nullptr};
    rol::test::ScopedHook<rol::BeepHandler> beep{rol::setBeepHandler, nullptr};
};

} // namespace

TEST(GuiMessageBox, EachButtonGivesItsAnswer)
{
    struct Case {
        const char *label;
        MsgButtons buttons;
        QMessageBox::StandardButton click; // NoButton: Escape
        MsgAnswer answer;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton defaultButton;
    };
    // With Escape, a box of OK alone answers OK, and OK/Cancel answers Cancel. Yes/No answers No,
    // and Yes/No/Cancel answers Cancel.
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
    const QMessageBox::StandardButtons okCancel = QMessageBox::Ok | QMessageBox::Cancel;
    const Case cases[] = {
        {"OK", MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok, QMessageBox::Ok, QMessageBox::Ok},
        {"OK, Escape", MsgButtons::Ok, QMessageBox::NoButton, MsgAnswer::Ok, QMessageBox::Ok, QMessageBox::Ok},
        {"OK/Cancel, OK", MsgButtons::OkCancel, QMessageBox::Ok, MsgAnswer::Ok, okCancel, QMessageBox::Ok},
        {"OK/Cancel, Cancel", MsgButtons::OkCancel, QMessageBox::Cancel, MsgAnswer::Cancel, okCancel, QMessageBox::Ok},
        {"OK/Cancel, Escape", MsgButtons::OkCancel, QMessageBox::NoButton, MsgAnswer::Cancel, okCancel,
         QMessageBox::Ok},
        {"Yes/No, Yes", MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes, yesNo, QMessageBox::Yes},
        {"Yes/No, No", MsgButtons::YesNo, QMessageBox::No, MsgAnswer::No, yesNo, QMessageBox::Yes},
        {"Yes/No, Escape", MsgButtons::YesNo, QMessageBox::NoButton, MsgAnswer::No, yesNo, QMessageBox::Yes},
        {"Yes/No/Cancel, Yes", MsgButtons::YesNoCancel, QMessageBox::Yes, MsgAnswer::Yes, yesNoCancel,
         QMessageBox::Yes},
        {"Yes/No/Cancel, No", MsgButtons::YesNoCancel, QMessageBox::No, MsgAnswer::No, yesNoCancel, QMessageBox::Yes},
        {"Yes/No/Cancel, Cancel", MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel, yesNoCancel,
         QMessageBox::Yes},
        {"Yes/No/Cancel, Escape", MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel, yesNoCancel,
         QMessageBox::Yes},
        // Destructive questions: No is the default, Enter alone keeps the data.
        {"destructive Yes/No, Yes", MsgButtons::YesNoDefaultNo, QMessageBox::Yes, MsgAnswer::Yes, yesNo,
         QMessageBox::No},
        {"destructive Yes/No, Escape", MsgButtons::YesNoDefaultNo, QMessageBox::NoButton, MsgAnswer::No, yesNo,
         QMessageBox::No},
        {"destructive Yes/No/Cancel, Yes", MsgButtons::YesNoCancelDefaultNo, QMessageBox::Yes, MsgAnswer::Yes,
         yesNoCancel, QMessageBox::No},
        {"destructive Yes/No/Cancel, Escape", MsgButtons::YesNoCancelDefaultNo, QMessageBox::NoButton,
         MsgAnswer::Cancel, yesNoCancel, QMessageBox::No},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SeenBox seen;
        // Armed before the call, because GuiMessageBox blocks until the box is answered.
        answerNextBox(c.click, seen);
        EXPECT_EQ(rol::gui::GuiMessageBox("Question", "Warning", c.buttons, MsgIcon::Warning), c.answer);
        ASSERT_TRUE(seen.bFound);
        EXPECT_EQ(seen.buttons, c.shown);
        // The first button is the default one, as on the system's own boxes,
        // except on the destructive questions.
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(GuiMessageBox, ShowsCaptionTextAndIcon)
{
    struct Case {
        const char *label;
        std::string text;
        std::string caption;
        MsgIcon icon;
        QString shownText;
        QString shownTitle;
        QMessageBox::Icon shownIcon;
    };
    // A lone carriage return and the pair CR LF both show as a line feed. The third case's bytes
    // are read as Windows-1252 and compared with the same characters written in UTF-8.
    const Case cases[] = {
        {"lines separated by a carriage return", "Data has been changed and not yet saved!\rDiscard all changes?",
         "Warning", MsgIcon::Warning, QStringLiteral("Data has been changed and not yet saved!\nDiscard all changes?"),
         QStringLiteral("Warning"), QMessageBox::Warning},
        {"carriage return and line feed", "one\r\ntwo", "Information", MsgIcon::Information, QStringLiteral("one\ntwo"),
         QStringLiteral("Information"), QMessageBox::Information},
        {"Windows-1252 text", "Can't write to rurada.tlg! \xe4\xf6\xfc \x80", "Fehler \xdf", MsgIcon::Error,
         QString::fromUtf8("Can't write to rurada.tlg! \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac"),
         QString::fromUtf8("Fehler \xc3\x9f"), QMessageBox::Critical},
        {"a question", "Delete?", "Question", MsgIcon::Question, QStringLiteral("Delete?"), QStringLiteral("Question"),
         QMessageBox::Question},
        {"no icon", "Option remove competitior from result\ris not supported by this version of Rinkscore",
         "Remove Competitior from Result", MsgIcon::None,
         QStringLiteral("Option remove competitior from result\nis not supported by this version of Rinkscore"),
         QStringLiteral("Remove Competitior from Result"), QMessageBox::NoIcon},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, seen);
        // The answer is ignored; only what the box showed is checked.
        rol::gui::GuiMessageBox(c.text, c.caption, MsgButtons::Ok, c.icon);
        ASSERT_TRUE(seen.bFound);
        EXPECT_EQ(seen.text, c.shownText);
        EXPECT_EQ(seen.title, c.shownTitle);
        EXPECT_EQ(seen.icon, c.shownIcon);
    }
}

TEST(GuiMessageBox, InstalledHooksShowTheBox)
{
    // The guard is declared first, so it is in place before InstallGuiPlatformHooks replaces the
    // message and beep handlers.
    HookGuard guard;
    rol::gui::InstallGuiPlatformHooks();
    SeenBox seen;
    answerNextBox(QMessageBox::No, seen);
    // Goes through the message function of the platform layer, which now reaches the GUI box, and
    // gets the No that was clicked.
    EXPECT_EQ(rol::messageBox("Discard?", "Warning", MsgButtons::YesNo, MsgIcon::Warning), MsgAnswer::No);
    EXPECT_TRUE(seen.bFound);
    EXPECT_EQ(seen.title, QStringLiteral("Warning"));
}

TEST(GuiMessageBox, BoxOfAnotherThreadIsShownOnTheGuiThread)
{
    // Atomic because the worker writes it and the GUI thread polls it. answer is read only after
    // join.
    std::atomic<bool> bDone{false};
    MsgAnswer answer = MsgAnswer::Ok;
    SeenBox seen;
    // Armed on the GUI thread, so it fires in the event processing of qWaitFor below.
    answerNextBox(QMessageBox::No, seen);
    std::thread worker([&] {
        answer = rol::gui::GuiMessageBox("Can't write to rurada.tlg!", "Fehler", MsgButtons::YesNo, MsgIcon::Error);
        bDone = true;
    });
    // The worker waits for the user while the box is shown here, on the GUI
    // thread, whose event loop answers it.
    const bool bAnswered = QTest::qWaitFor([&] { return bDone.load(); }, 10000);
    // Joined before any ASSERT can return, since destroying a joinable std::thread terminates the
    // program.
    worker.join();
    ASSERT_TRUE(bAnswered);
    EXPECT_TRUE(seen.bFound);
    // The box was shown on the GUI thread even though a worker thread asked for it.
    EXPECT_TRUE(seen.bGuiThread);
    EXPECT_EQ(seen.title, QStringLiteral("Fehler"));
    EXPECT_EQ(answer, MsgAnswer::No);
}
