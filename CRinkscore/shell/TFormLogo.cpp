/*
 * Builds the two placeholder pages of the data pane. Each is a vertical layout of centred labels
 * between stretches weighted 2 above and 3 below, so the text sits slightly above the middle. A
 * shared helper makes the bold, centred title labels.
 */
#include "CRinkscore/shell/TFormLogo.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Makes a bold, centred label at the given point size, parented to parent, which then owns it.
QLabel *titleLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *pLabel = new QLabel(text, parent);
    QFont font = pLabel->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    pLabel->setFont(font);
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

} // namespace

TFormLogoInfo::TFormLogoInfo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormLogoInfo"));
    LabelTitle = titleLabel(QStringLiteral("Rinkscore 2009"), 28, this);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    // The embedded line breaks are kept, and the hint is centred like the title.
    LabelHint = new QLabel(QStringLiteral("Open a competition with File \u2192 Open Competition... (Ctrl+O),\n"
                                          "or choose another championship folder with File \u2192 Open "
                                          "Championship Folder...\n"
                                          "(the demo championship is in Documents/rurada/Demo)."),
                           this);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setAlignment(Qt::AlignCenter);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addStretch(2);
    pLayout->addWidget(LabelTitle);
    pLayout->addSpacing(16);
    pLayout->addWidget(LabelHint);
    pLayout->addStretch(3);
}

TFormLogoBlur::TFormLogoBlur(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormLogoBlur"));
    LabelText = titleLabel(QStringLiteral("This page is currently not available"), 16, this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    // Disabled, so the style draws the message greyed.
    LabelText->setEnabled(false);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addStretch(2);
    pLayout->addWidget(LabelText);
    pLayout->addStretch(3);
}
