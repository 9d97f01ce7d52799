// The two placeholder pages of the data pane: TFormLogoInfo while no node is
// selected (the program's title and how to start), TFormLogoBlur for a node
// that has no page for the active competition.
#pragma once

#include <QWidget>

class QLabel;

class TFormLogoInfo : public QWidget
{
    Q_OBJECT
public:
    explicit TFormLogoInfo(QWidget *parent = nullptr);
    QLabel *LabelTitle = nullptr;
    QLabel *LabelHint = nullptr;
};

class TFormLogoBlur : public QWidget
{
    Q_OBJECT
public:
    explicit TFormLogoBlur(QWidget *parent = nullptr);
    QLabel *LabelText = nullptr;
};
