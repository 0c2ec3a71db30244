/*
 * Builds the busy overlay: a frameless, always-on-top tool window filled with grey at partial
 * opacity, holding a fixed-size light panel with a centred, wrapping, bold message label.
 */
#include "ui/carregando.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

TfrmCarregando::TfrmCarregando(const QString &mensagem, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCarregando"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The opacity is written on a 0 to 255 scale and divided into Qt's 0 to 1 range: 220 gives
    // about 0.86.
    setWindowOpacity(220.0 / 255.0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlMensagem"));
    painel->setFixedSize(435, 172);
    painel->setAutoFillBackground(true);
    QPalette pp = painel->palette();
    pp.setColor(QPalette::Window, QColor(240, 240, 240));
    painel->setPalette(pp);
    lblMensagem = new QLabel(mensagem, painel);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    QFont f(QStringLiteral("Tahoma"), 13);
    f.setBold(true);
    lblMensagem->setFont(f);
    auto *lp = new QGridLayout(painel);
    lp->addWidget(lblMensagem);
    auto *l = new QGridLayout(this);
    // The outer grid keeps the panel centred however large the overlay is made.
    l->addWidget(painel, 0, 0, Qt::AlignCenter);
}
