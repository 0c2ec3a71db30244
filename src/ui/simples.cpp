#include "ui/simples.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TfrmSimples::TfrmSimples(QWidget *parent) : QDialog(parent)
{
    QFont f(QStringLiteral("Tahoma"), 8);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
}

void TfrmSimples::centraliza(QWidget *sobre)
{
    QRect area = sobre ? sobre->frameGeometry()
                       : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768));
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    move(r.topLeft());
    m_centralizada = true;
}

void TfrmSimples::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        if (!m_centralizada && !parentWidget() && isWindow())
            centraliza();
        FormShow();
    }
}
