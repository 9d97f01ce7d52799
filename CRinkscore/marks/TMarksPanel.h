// The part shared by the two marks views: the competitor's header (number,
// names, nations, a button to pick another competitor) and the grid of all
// of the competitor's marks and sums. Both windows keep a competition and a
// competitor number and refresh the panel from them.
#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;
class QToolButton;
class TFormSelectCompetitor;
class _Competition;

class TMarksPanel : public QWidget
{
    Q_OBJECT
public:
    // iCaptionWidth and iFlagWidth: widths of the caption and flag columns.
    TMarksPanel(int iCaptionWidth, int iFlagWidth, QWidget *parent = nullptr);

    void setCompetition(_Competition *pComp) { m_pComp = pComp; }
    _Competition *competition() const { return m_pComp; }
    void setCompetitor(int iNumber) { m_iCompetitor = iNumber; }
    int competitor() const { return m_iCompetitor; }
    // The competition's number of competitors; 0 without a competition.
    int competitorCount() const;

    // Columns and header; with a competition and a competitor 1..count also
    // the header labels and the 14 rows. Otherwise the rest stays as it is.
    void updateForm();
    // Lets the user pick a competitor; on OK with a number the panel shows it.
    // Returns whether another competitor was chosen.
    bool seek();

    QLabel *Label2 = nullptr; // number
    QLabel *Label3 = nullptr; // first skater's name
    QLabel *Label4 = nullptr; // second skater's name
    QLabel *Label5 = nullptr; // first skater's nation
    QLabel *Label6 = nullptr; // second skater's nation
    QLabel *Label7 = nullptr; // association (kept empty)
    QToolButton *SpeedButton1 = nullptr;
    QTableWidget *StringGrid1 = nullptr;

    // Called before a dialog of the panel is shown modally; tests use it.
    TFormSelectCompetitor *selectCompetitorDialog();

private:
    _Competition *m_pComp = nullptr;
    int m_iCompetitor = 0;
    int m_iCaptionWidth;
    int m_iFlagWidth;
    TFormSelectCompetitor *m_pSelect = nullptr;
};
