/*
 * Builds the window with the news of the running version. It is a fixed-size dialog whose
 * read-only text box is refilled, each time the window is shown, with the notes the database holds
 * for the session's system name and four-part version. FormShow takes the title colour, the
 * version text and the window title from the session, loads the notes and centres the window. done
 * writes the running version to the session's Ini under the key from ChaveMensagemUltimaVersao,
 * and NovidadesPendentes compares that stored value with the running version. Mostra opens the
 * window modally over the main window.
 */
#include "app/boasvindas.h"

#include "data/consulta.h"
#include "data/geral.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Calibri at a pixel size, not a point size, so the fixed 614×325 layout keeps its proportions;
// the SansSerif hint picks a similar font where Calibri is not installed.
QFont calibri(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Calibri"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}
} // namespace

TfrmBoasVindas::TfrmBoasVindas(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmBoasVindas"));
    // Keeps the frame from offering resizing on Windows and removes the context-help button,
    // matching the fixed size set next.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(614, 325);
    setFont(calibri(13));

    lblTitulo = new QLabel(QStringLiteral("Novidades desta versão"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(calibri(24, true));

    auto *lblEstaVersao = new QLabel(QStringLiteral("Esta é a versão nº"), this);
    lblEstaVersao->setObjectName(QStringLiteral("lblEstaVersao"));
    lblVersao = new QLabel(this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setFont(calibri(13, true));

    redVersoes = new QTextEdit(this);
    redVersoes->setObjectName(QStringLiteral("redVersoes"));
    redVersoes->setReadOnly(true);
    // A light grey base set through the palette, filled with autoFillBackground, so the notes box
    // stands apart from the dialog's background.
    QPalette p = redVersoes->palette();
    p.setColor(QPalette::Base, QColor(249, 249, 249));
    redVersoes->setPalette(p);
    redVersoes->setAutoFillBackground(true);

    lblDica = new QLabel(QStringLiteral("Para ver as alterações das versões anteriores, clique no menu \"Ajuda\" e "
                                        "depois em \"Sobre...\"."),
                         this);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->setWordWrap(true);

    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setDefault(true);
    btnFechar->setMinimumWidth(90);
    // Every way of closing, including this button, passes through done, which records the version.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *linhaVersao = new QHBoxLayout;
    linhaVersao->setSpacing(4);
    linhaVersao->addWidget(lblEstaVersao);
    linhaVersao->addWidget(lblVersao);
    linhaVersao->addStretch(1);

    auto *base = new QHBoxLayout;
    base->addWidget(lblDica, 1);
    base->addSpacing(12);
    base->addWidget(btnFechar, 0, Qt::AlignBottom);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(6);
    l->addWidget(lblTitulo);
    l->addLayout(linhaVersao);
    l->addWidget(redVersoes, 1);
    l->addLayout(base);
}

QString TfrmBoasVindas::ChaveMensagemUltimaVersao()
{
    return QStringLiteral("MensagemUltimaVersao");
}

bool TfrmBoasVindas::NovidadesPendentes()
{
    TGeral &s = Sessao();
    // No Ini at all counts as pending, so the news are shown but, as done checks s.Ini, never
    // recorded.
    return !s.Ini || s.Ini->valor(s.nmSistema, ChaveMensagemUltimaVersao()) != s.Versao;
}

void TfrmBoasVindas::Mostra()
{
    // On the stack: exec blocks until the window closes, and the window is destroyed on return.
    TfrmBoasVindas f(Sessao().JanelaPrincipal.data());
    f.exec();
}

void TfrmBoasVindas::FormShow()
{
    TGeral &s = Sessao();
    setWindowTitle(s.nmSistema);
    QPalette p = lblTitulo->palette();
    p.setColor(QPalette::WindowText, s.CorSistema);
    lblTitulo->setPalette(p);
    lblVersao->setText(s.Versao);
    CarregaNotas();
    QWidget *principal = s.JanelaPrincipal.data();
    // Centres over the main window only while it is visible; before it appears, centraliza gets
    // nullptr.
    centraliza(principal && principal->isVisible() ? principal : nullptr);
    btnFechar->setFocus();
}

void TfrmBoasVindas::CarregaNotas()
{
    TGeral &s = Sessao();
    TConsulta q;
    // The four version parts are bound as integers, so a part such as "07" matches the number 7.
    q.add(QStringLiteral("SELECT V.dsVersao"))
        .add(QStringLiteral("FROM segVersaoSistema V WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN segSistema S WITH (NOLOCK) ON S.idSistema = V.idSistema"))
        .add(QStringLiteral("WHERE S.nmSistema = :nmSistema"))
        .add(QStringLiteral("  AND V.nnVersao1 = :v1 AND V.nnVersao2 = :v2 AND V.nnVersao3 = :v3 AND V.nnVersao4 = :v4"))
        .add(QStringLiteral("ORDER BY V.idVersaoSistema"))
        .bind(QStringLiteral("nmSistema"), s.nmSistema)
        .bind(QStringLiteral("v1"), s.nnVersao1.toInt())
        .bind(QStringLiteral("v2"), s.nnVersao2.toInt())
        .bind(QStringLiteral("v3"), s.nnVersao3.toInt())
        .bind(QStringLiteral("v4"), s.nnVersao4.toInt());
    q.abre();
    redVersoes->clear();
    QTextCursor c(redVersoes->document());
    // Each note becomes its own paragraph followed by a paragraph holding one space. For two rows
    // A and B the paragraphs are A, " ", B, " ". The flag keeps the first paragraph from being
    // empty.
    bool primeira = true;
    while (q.proximo()) {
        if (!primeira)
            c.insertBlock();
        primeira = false;
        c.insertText(q.valor(QStringLiteral("dsVersao")).toString());
        c.insertBlock();
        c.insertText(QStringLiteral(" "));
    }
    // Puts the view back at the first note after the inserts moved the cursor to the end.
    redVersoes->moveCursor(QTextCursor::Start);
}

void TfrmBoasVindas::done(int resultado)
{
    TGeral &s = Sessao();
    // Saves the file only when defineValor reports true.
    if (s.Ini && s.Ini->defineValor(s.nmSistema, ChaveMensagemUltimaVersao(), s.Versao))
        s.Ini->grava();
    TfrmSimples::done(resultado);
}
