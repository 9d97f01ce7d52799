/*
 * Holds the table container's own state: the columns added so far, the row count and the layout
 * flags that renderers read, while cell texts and font sizes come from subclasses. Columns only
 * grow, in the order of addColumn, and the width and alignment getters check an index against that
 * count.
 */
#include "reports/rolreportbase.h"

void TTblDtaCntainr::addColumn(int iWidth, int iAlignment)
{
    // Once full, a further column is dropped without notice, so the existing ones neither shift
    // nor get overwritten.
    if (m_cntColumns >= MaxColumns)
        return;
    m_ColumnWidth[m_cntColumns] = iWidth;
    m_ColumnAlignment[m_cntColumns] = iAlignment;
    ++m_cntColumns;
}

void TTblDtaCntainr::setRowCount(int cntRows)
{
    m_cntRows = cntRows;
}

int TTblDtaCntainr::getRowCount() const
{
    return m_cntRows;
}

int TTblDtaCntainr::getColumnWidth(int iColumn) const
{
    // With 3 columns, getColumnWidth(3) and getColumnWidth(-1) both give 0.
    return iColumn >= 0 && iColumn < m_cntColumns ? m_ColumnWidth[iColumn] : 0;
}

int TTblDtaCntainr::getColumnCount() const
{
    return m_cntColumns;
}

void TTblDtaCntainr::setHeaderShown(bool bShown)
{
    m_bHeaderShown = bShown;
}

bool TTblDtaCntainr::isHeaderShown() const
{
    return m_bHeaderShown;
}

void TTblDtaCntainr::setFooterShown(bool bShown)
{
    m_bFooterShown = bShown;
}

bool TTblDtaCntainr::isFooterShown() const
{
    return m_bFooterShown;
}

int TTblDtaCntainr::getColumnAlignment(int iColumn) const
{
    return iColumn >= 0 && iColumn < m_cntColumns ? m_ColumnAlignment[iColumn] : RA_LEFT;
}

void TTblDtaCntainr::setRowGap(bool bRowGap)
{
    m_bRowGap = bRowGap;
}

bool TTblDtaCntainr::getRowGap() const
{
    return m_bRowGap;
}

void TTblDtaCntainr::setSpaceAfterTable(bool bSpace)
{
    m_bSpaceAfterTable = bSpace;
}

bool TTblDtaCntainr::getSpaceAfterTable() const
{
    return m_bSpaceAfterTable;
}

void TTblDtaCntainr::setSpaceFactor(double dFactor)
{
    m_dSpaceFactor = dFactor;
}

double TTblDtaCntainr::getSpaceFactor() const
{
    return m_dSpaceFactor;
}
