#include "app/principal.h"

#include "app/local.h"

#include <QMdiArea>

TfrmPrincipalPai::TfrmPrincipalPai(QWidget *parent) : QMainWindow(parent)
{
    m_local = new TLocal();
    m_area = new QMdiArea(this);
    setCentralWidget(m_area);
    m_local->AreaMdi = m_area;
    m_local->JanelaPrincipal = this;
}

TfrmPrincipalPai::~TfrmPrincipalPai()
{
    delete m_local;
}
