/*
 * Builds a small modal prompt for one line of text and a static helper that shows it and returns
 * what was typed. The constructor puts the question above the edit, with OK and Cancelar on the
 * right. Both buttons close the box through fechaJanela, and Enter in the edit clicks OK. Pede
 * sets up a new box, copies the edit's text when it is accepted, and writes that text to the
 * caller's string only on an Accepted result.
 */
#include "sprints/entradatexto.h"

#include "ui/fabrica.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEntradaTexto::TfrmEntradaTexto(const QString &titulo, const QString &pergunta, QWidget *parent)
    : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmEntradaTexto"));
    setWindowTitle(titulo);
    auto *l = new QVBoxLayout(this);
    lblPergunta = new QLabel(pergunta, this);
    edtTexto = new QLineEdit(this);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    lblPergunta->setBuddy(edtTexto);
    l->addWidget(lblPergunta);
    l->addWidget(edtTexto);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Accepted); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Rejected); });
    // Enter goes through btnOK's click, so it follows the same path as pressing OK.
    connect(edtTexto, &QLineEdit::returnPressed, btnOK, &QPushButton::click);
    resize(420, sizeHint().height());
}

bool TfrmEntradaTexto::Pede(QWidget *sobre, const QString &titulo, const QString &pergunta, QString &texto,
                            int tamanhoMaximo)
{
    auto *janela = new TfrmEntradaTexto(titulo, pergunta);
    // Only a positive limit is applied; 0 or a negative value leaves the edit's default maximum.
    if (tamanhoMaximo > 0)
        janela->edtTexto->setMaxLength(tamanhoMaximo);
    // The caller's current text appears in the edit, ready to be changed.
    janela->edtTexto->setText(texto);
    janela->centraliza(sobre);
    // The text is read on accepted through a QPointer, so the lambda touches the edit only while
    // it still exists.
    QPointer<QLineEdit> edt = janela->edtTexto;
    QString digitado;
    QObject::connect(janela, &QDialog::accepted, janela, [&digitado, edt] {
        if (edt)
            digitado = edt->text();
    });
    // On any result other than Accepted, `texto` is left unchanged.
    if (Fabrica::mostraModal(janela) != QDialog::Accepted)
        return false;
    texto = digitado;
    return true;
}
