/*
 * Dialog that records whether an objective is validated, with an optional remark of at most
 * TamanhoObservacao characters. The check box enables the remark. Confirma passes the choice to
 * the stored procedure SPUvltObjetivo_AlterarValidacao. When validated, it also sends the remark,
 * the server date and the current user; when not, those three go as nulls. The dialog closes as
 * accepted only after a successful call. On a failure it shows an error message and stays open.
 * idObjetivo must be set before Confirma is pressed.
 */
#include "planning/validacaoobjetivo.h"

#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/icones.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

TfrmValidacaoObjetivo::TfrmValidacaoObjetivo(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Validação de Objetivo"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    chkValidado = new QCheckBox(QStringLiteral("Validado"), this);
    chkValidado->setObjectName(QStringLiteral("chkValidado"));
    QFont negrito = chkValidado->font();
    negrito.setBold(true);
    chkValidado->setFont(negrito);
    auto *lbl = new QLabel(QStringLiteral("Observação da Validação:"), this);
    redtObservacao = new QPlainTextEdit(this);
    redtObservacao->setObjectName(QStringLiteral("redtObservacao"));
    redtObservacao->setTabChangesFocus(true);
    lbl->setBuddy(redtObservacao);
    btnConfirma = new QPushButton(IconeCadastro(TIcone::OK), QStringLiteral("Confirma"), this);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setAutoDefault(false);
    btnConfirma->setMinimumWidth(100);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->addWidget(chkValidado);
    raiz->addWidget(lbl);
    raiz->addWidget(redtObservacao, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(btnConfirma);
    raiz->addLayout(baixo);
    resize(420, 240);

    // The remark can be edited only while the box is checked.
    connect(chkValidado, &QCheckBox::toggled, redtObservacao, &QWidget::setEnabled);
    // The remark holds at most 250 characters.
    connect(redtObservacao, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = redtObservacao->toPlainText();
        // setPlainText below fires textChanged again, but the text is within the limit by then, so
        // this early return stops the recursion.
        if (texto.size() <= TamanhoObservacao)
            return;
        redtObservacao->setPlainText(texto.left(TamanhoObservacao));
        // setPlainText puts the cursor at the start, so it is moved back to the end for further
        // typing.
        redtObservacao->moveCursor(QTextCursor::End);
    });
    connect(btnConfirma, &QPushButton::clicked, this, [this] { protegido([this] { btnConfirmaClick(); }); });
}

void TfrmValidacaoObjetivo::FormShow()
{
    // toggled fires only on a change, so the state the box has when shown is applied here.
    redtObservacao->setEnabled(chkValidado->isChecked());
    chkValidado->setFocus();
}

void TfrmValidacaoObjetivo::btnConfirmaClick()
{
    TGeral &s = Sessao();
    const bool validado = chkValidado->isChecked();
    try {
        TProcedimento sp(QStringLiteral("SPUvltObjetivo_AlterarValidacao"));
        sp.param(QStringLiteral("idObjetivo"), QMetaType::Int, idObjetivo)
            .param(QStringLiteral("flValidado"), QMetaType::Bool, validado)
            .param(QStringLiteral("dsObservacaoValidado"), QMetaType::QString,
                   validado ? QVariant(redtObservacao->toPlainText().left(TamanhoObservacao)) : QVariant())
            .param(QStringLiteral("dtValidado"), QMetaType::QDateTime, validado ? QVariant(s.DataServidor()) : QVariant())
            .param(QStringLiteral("idUsuarioValidado"), QMetaType::Int, validado ? QVariant(s.idUsuario) : QVariant());
        sp.executa();
        // A return value of -1 counts as a failure: a message is shown and the dialog stays open
        // for another try.
        if (sp.retorno() == -1) {
            s.MSG_OK(QStringLiteral("Erro ao Validar o Objetivo"));
            return;
        }
    } catch (const ErroVelto &) {
        s.MSG_OK(QStringLiteral("Erro ao Validar o Objetivo"));
        return;
    }
    s.MSG_OK(QStringLiteral("Validação atualizada!"));
    fechaJanela(QDialog::Accepted);
}
