// The real main window on a championship folder of its own, shown and
// active, for the tests that drive the whole program: clicking tree nodes as
// the user does, and closing every competition at the end. Message boxes are
// answered through the hook recorder; display options and abbreviations are
// put back afterwards.
#pragma once

#include "CRinkscore/shell/TFormApplication.h"
#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"
#include "reports/reportfixture.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rol::test {

class MainWindowFixture : public ::testing::Test
{
protected:
    // bDebug: debug mode while the test runs (see HookRecorder).
    explicit MainWindowFixture(bool bDebug = false)
        : hooks(bDebug)
    {
    }

    void SetUp() override
    {
        LoadBuiltinTables();
        ASSERT_TRUE(champ.setChampHome(dir.path().string().c_str()));
        app = std::make_unique<TFormApplication>(champ);
        app->createMenuMapping();
        app->show();
        app->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }
    void TearDown() override
    {
        app.reset();
        while (champ.count() > 0)
            champ.close(champ.get(0));
    }

    // A competition file with every result stored (see reportfixture.h); its path.
    std::string makeFile(const std::string &name, const reporttest::CompetitionSpec &spec)
    {
        reporttest::makeCompetitionFile(dir, spec, name);
        return dir.file(name);
    }

    // The tree item of the node; nullptr when the tree does not show it.
    QTreeWidgetItem *item(int iNode)
    {
        for (QTreeWidgetItemIterator it(app->TreeView1); *it; ++it) {
            if (TFormApplication::nodeOf(*it) == iNode)
                return *it;
        }
        return nullptr;
    }
    // Clicks the node as the user does.
    void clickNode(int iNode)
    {
        QTreeWidgetItem *pItem = item(iNode);
        ASSERT_NE(pItem, nullptr) << "node " << iNode;
        app->TreeView1->scrollToItem(pItem);
        // Near the caption's start: long captions reach past the tree's edge.
        const QRect rect = app->TreeView1->visualItemRect(pItem);
        const QPoint at(rect.left() + qMin(rect.width() / 2, 20), rect.center().y());
        QTest::mouseClick(app->TreeView1->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::sendPostedEvents();
    }
    int selectedNode() const { return TFormApplication::nodeOf(app->TreeView1->currentItem()); }

    TempDir dir;
    HookRecorder hooks;
    reporttest::DisplayGuard display;
    _Championship champ;
    std::unique_ptr<TFormApplication> app;
};

} // namespace rol::test
