/*
 * Edits only the command text of existing indicators. The listing reuses
 * TfrmCadIndicador::MontaLista, and SetFields loads the indicator's name into a greyed, read-only
 * edit along with its command. SetUpdate fills the two parameters of the update procedure. The
 * insert and delete buttons are hidden here, and their slots are empty overrides in the class.
 */
#include "activities/cadcomandoindicador.h"

#include "activities/cadindicador.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmCadComandoIndicador::TfrmCadComandoIndicador(QWidget *parent) : TfrmCad_SP(parent)
{
    setWindowTitle(QStringLiteral("Cadastros dos Comandos dos Indicadores"));
    LocalizarPor({QStringLiteral("Nome do Indicador")});
    tbtInclui->setVisible(false);
    tbtExclui->setVisible(false);

    edtNome = Controle<QLineEdit>(QStringLiteral("Nome do Indicador"), QStringLiteral("edtNome"));
    edtNome->setReadOnly(true);
    edtNome->setEnabled(false);
    edtNome->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(230, 230, 230); }"));
    edtComando = Controle<QPlainTextEdit>(QStringLiteral("Comando"), QStringLiteral("edtComando"));
    edtComando->setTabChangesFocus(true);

    // Only the update runs; the other two are declared for the record's key.
    DefineProcedimentos(QStringLiteral("SPIvltIndicador"), QStringLiteral("SPUvltComandoIndicador"),
                        QStringLiteral("SPDvltIndicador"));
    // Both procedures get their parameter lists here with null values; SetUpdate and SetDelete
    // refill them with the current key before each run.
    SPU->param(QStringLiteral("idIndicador"), QMetaType::Int, QVariant())
        .param(QStringLiteral("dsComando"), QMetaType::QString, QVariant());
    SPD->param(QStringLiteral("idIndicador"), QMetaType::Int, QVariant());
    resize(720, 480);
}

void TfrmCadComandoIndicador::MontaQry(bool PreencherCampos)
{
    // Criterio is passed as 0, so a search always matches the indicator name. Outside a search the
    // pattern is a null QString, which makes MontaLista skip the filter.
    TfrmCadIndicador::MontaLista(QRY, !Localizando(), FiltraChave(PreencherCampos), ChaveID, 0,
                                 Localizando() ? TextoContem() : QString());
}

void TfrmCadComandoIndicador::SetVisible()
{
    AdicionaColuna(QStringLiteral("nmIndicador"), QStringLiteral("Nome do Indicador"), 350);
    AdicionaColuna(QStringLiteral("nmUsuario"), QStringLiteral("Usuário Audita"), 180);
}

void TfrmCadComandoIndicador::SetUpdate()
{
    const QString comando = edtComando->toPlainText();
    // A command made only of whitespace is sent as a null string. Any other command is sent
    // untrimmed, although SetFields trims it when loading.
    SPU->param(QStringLiteral("idIndicador"), QMetaType::Int, ChaveID)
        .param(QStringLiteral("dsComando"), QMetaType::QString,
               comando.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(comando));
}

void TfrmCadComandoIndicador::SetDelete()
{
    SPD->param(QStringLiteral("idIndicador"), QMetaType::Int, ChaveID);
}

void TfrmCadComandoIndicador::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idIndicador")).toInt();
    edtNome->setText(Campo(QStringLiteral("nmIndicador")).toString().trimmed());
    edtComando->setPlainText(Campo(QStringLiteral("dsComando")).toString().trimmed());
}

void TfrmCadComandoIndicador::Foco()
{
    edtComando->setFocus();
}
