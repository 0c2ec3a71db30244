// The activity editor's save: the checks before it, then the activity and
// every link in one transaction.
#include "activities/editaatividade.h"

#include "activities/consultasatividade.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "data/vinculos.h"
#include "ui/conflito.h"
#include "ui/dataedit.h"
#include "ui/listavinculos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>

// Every field a check passes as `foco` sits on the "Atividade" tab, so that tab is brought forward
// first and the field can take the focus once the message is closed; a null `foco` only shows the
// message.
void TfrmEditaAtividade::recusa(const QString &mensagem, bool erro, QWidget *foco)
{
    // Index 0 is the "Atividade" page, the first one montaTela adds.
    pgcAtividade->setCurrentIndex(0);
    Sessao().MSG_OK(mensagem, erro);
    if (foco)
        foco->setFocus();
}

// Runs the checks in a fixed order and stops at the first failure, showing one message and
// returning false. It returns true only when every check passes, and it may change the progress or
// the status on the way to make the two agree.
bool TfrmEditaAtividade::confereAntesDeGravar()
{
    // An empty field and text that is not a valid date are refused alike, so grava can read all
    // four dates before it opens the transaction.
    if (edtDtInicioPrevisto->vazia() || !edtDtInicioPrevisto->dataValida()) {
        recusa(QStringLiteral("A Data Início Previsto é obrigatória!"), false, edtDtInicioPrevisto);
        return false;
    }
    if (edtDtFimPrevisto->vazia() || !edtDtFimPrevisto->dataValida()) {
        recusa(QStringLiteral("A Data Fim Previsto é obrigatória!"), false, edtDtFimPrevisto);
        return false;
    }
    // Each ConferePeriodo result converts to true when its pair is refused and carries the message
    // and the field to focus. The planned pair is checked before the real pair, so when both are
    // wrong only the planned one is reported.
    for (const auto &r : {RegraDatas::ConferePeriodo({edtDtInicioPrevisto, QStringLiteral("Data Início Previsto")},
                                                     {edtDtFimPrevisto, QStringLiteral("Data Fim Previsto")}),
                          RegraDatas::ConferePeriodo({edtDtInicioReal, QStringLiteral("Data Início Real")},
                                                     {edtDtFimReal, QStringLiteral("Data Fim Real")})})
        if (r) {
            recusa(r.mensagem, false, r.campo);
            return false;
        }
    // Index 0 is taken as "no choice", and -1 (an empty list) falls under the same test, so a real
    // status must be at index 1 or later.
    if (CmbStatusAtividade->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Status!"), true, CmbStatusAtividade);
        return false;
    }
    // The department rule below reads the chosen objective's row, so it must come after this
    // check.
    if (CmbObjetivo->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Objetivo!"), true, CmbObjetivo);
        return false;
    }
    if (const QString departamento = recusaDoDepartamento(); !departamento.isEmpty()) {
        recusa(departamento, true, CmbObjetivo);
        return false;
    }
    // The spin box allows -9999 to 9999, so an out-of-range value typed by the user is first
    // refused here.
    if (edtNrProgresso->value() < 0 || edtNrProgresso->value() > 100) {
        recusa(QStringLiteral("O percentual concluído deve ser um valor entre 0 e 100"), true, edtNrProgresso);
        return false;
    }
    // Concluded status and 100% go together.
    if (TGeral::CbbChave(CmbStatusAtividade) == StatusConcluida) {
        edtNrProgresso->setValue(100);
    } else if (edtNrProgresso->value() == 100) {
        // Progress 100 under another status switches to the concluded status, unless that status
        // is not among the list's items. Then the save is refused rather than storing 100 under a
        // status that is not concluded.
        if (TGeral::CbbIndiceDoObjeto(CmbStatusAtividade, StatusConcluida) < 0) {
            recusa(RegraProgresso::SemStatusConcluida(), true, edtNrProgresso);
            return false;
        }
        selecionaStatus(StatusConcluida);
    }
    return true;
}

// Gives an empty string when the objective has no department, the department has no responsible,
// or the responsible is the session's user. For example, with responsible 7 and user 3 it returns
// the refusal naming the department.
QString TfrmEditaAtividade::recusaDoDepartamento() const
{
    const QVariant departamento = valorDaLinhaDoObjetivo(QStringLiteral("idDepartamento"));
    const QVariant responsavel = valorDaLinhaDoObjetivo(QStringLiteral("idResponsavel"));
    if (departamento.isNull() || responsavel.isNull() || responsavel.toInt() == Sessao().idUsuario)
        return {};
    return QStringLiteral("Somente o Responsável Pelo Departarmento ")
        + valorDaLinhaDoObjetivo(QStringLiteral("nmDepartamento")).toString().trimmed()
        + QStringLiteral(" Pode Cadastrar esta Atividade!");
}

// Only ErroConflito is caught here, and it comes from the loaded-row check in grava. When
// AvisaConflito returns true, the stored activity is loaded again and the user's input is dropped.
void TfrmEditaAtividade::tbtSalvarClick()
{
    if (!confereAntesDeGravar())
        return;
    try {
        grava();
    } catch (const ErroConflito &c) {
        if (AvisaConflito(c))
            carrega();
    }
}

// The activity and all its links in one transaction: a refusal or an error
// leaves the database as it was and the dialog open with its input.
void TfrmEditaAtividade::grava()
{
    TGeral &s = Sessao();
    // Every value first: a date that is not a date stops here, before any write.
    const QVariant inicioPrevisto = edtDtInicioPrevisto->valor();
    const QVariant fimPrevisto = edtDtFimPrevisto->valor();
    const QVariant inicioReal = edtDtInicioReal->valor();
    const QVariant fimReal = edtDtFimReal->valor();
    const int objetivo = objetivoEscolhido();
    const int superior = superiorEscolhido();
    const int status = TGeral::CbbChave(CmbStatusAtividade);
    const int progresso = edtNrProgresso->value();
    const QList<int> filiais = lsvAtividadeFilial->chavesMarcadas();
    const QList<int> indicadores = lsvAtividadeIndicador->chavesMarcadas();

    // Everything up to `transacao.confirma()` belongs to this transaction, so a throw or an early
    // return leaves no write confirmed.
    TTransacao transacao;
    // The code is computed again from the database inside the transaction, so a sibling saved
    // after the proposal is counted. With parent "2.1" and siblings up to "2.1.4", it gives
    // "2.1.5" even if "2.1.4" appeared only a moment ago.
    const QString codigo = codigoProposto(true);
    // An existing key selects the update procedure; a new activity uses the insert, whose key
    // comes back through an output parameter.
    TProcedimento sp(idAtividade > 0 ? QStringLiteral("SPUvltAtividade") : QStringLiteral("SPIvltAtividade"));
    if (idAtividade > 0)
        sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade);
    else
        sp.param(QStringLiteral("idAtividade"), QMetaType::Int, QVariant(), TProcedimento::Saida);
    sp.param(QStringLiteral("cdAtividade"), QMetaType::QString, codigo)
        .param(QStringLiteral("nmAtividade"), QMetaType::QString, edtNmAtividade->text())
        .param(QStringLiteral("dsAtividade"), QMetaType::QString, mmoDsAtividade->toPlainText())
        .param(QStringLiteral("dtInicioPrevisto"), QMetaType::QDateTime, inicioPrevisto)
        .param(QStringLiteral("dtFimPrevisto"), QMetaType::QDateTime, fimPrevisto)
        .param(QStringLiteral("dtInicioReal"), QMetaType::QDateTime, inicioReal)
        .param(QStringLiteral("dtFimReal"), QMetaType::QDateTime, fimReal)
        .param(QStringLiteral("idPlanejamento"), QMetaType::Int, idPlanejamento)
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, objetivo)
        .param(QStringLiteral("idStatusAtividade"), QMetaType::Int, status)
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario)
        .param(QStringLiteral("idAtividadeSuperior"), QMetaType::Int, superior > 0 ? QVariant(superior) : QVariant())
        .param(QStringLiteral("nrProgresso"), QMetaType::Int, progresso);
    // Another user's save since the activity was loaded: nothing is written.
    m_lida.confere(sp);
    // This test runs after the whole call is built but before it runs, so nothing is written. For
    // example, "1.12.3.4.10" has 11 characters and is refused.
    if (codigo.size() > TamanhoCodigo) {
        recusa(QStringLiteral("O código da atividade ficaria com %1 caracteres (%2); o limite é %3. "
                              "Escolha outra Atividade Superior.")
                   .arg(codigo.size()).arg(codigo).arg(TamanhoCodigo),
               true, cbbAtividadeSuperior);
        return; // nothing written
    }
    sp.executaGravacao();
    // A new activity's key is available only from the insert's output parameter, and every link
    // below needs it.
    const int atividade = idAtividade > 0 ? idAtividade : sp.valor(QStringLiteral("idAtividade")).toInt();

    // The checked keys were collected before the transaction, and the stored filial and indicator
    // links are replaced by exactly those sets.
    SubstituiVinculos(ConsultasAtividade::VinculosFiliais(), atividade, filiais);
    SubstituiVinculos(ConsultasAtividade::VinculosIndicadores(), atividade, indicadores);

    // Runs inside this transaction, so a failure there also drops the activity write.
    gravaUsuarios(atividade);

    // Only items with key 0 are new. Stored items already have rows, and their removal is written
    // at once elsewhere, so they are skipped here.
    for (int i = 0; i < lvCheckList->quantidade(); ++i) {
        const QTreeWidgetItem *item = lvCheckList->item(i);
        if (TListaVinculos::chave(item) != 0)
            continue;
        TProcedimento c(QStringLiteral("SPIvltCheckList"));
        c.param(QStringLiteral("nmItem"), QMetaType::QString, item->text(0).trimmed())
            .param(QStringLiteral("idAtividade"), QMetaType::Int, atividade);
        c.executaGravacao();
    }
    // A saved activity's relations were written as they were added. Only a new one has relations
    // waiting in the list.
    if (idAtividade <= 0) {
        // The relations chosen before the activity existed.
        QSet<int> feitas;
        // The set keeps a key that appears twice in the list from being inserted twice.
        for (int relacionada : lsvAtividadesRelacionadas->chaves()) {
            if (feitas.contains(relacionada))
                continue;
            feitas.insert(relacionada);
            TProcedimento r(QStringLiteral("SPIvltAtividadeRelacionada"));
            r.param(QStringLiteral("idAtividade"), QMetaType::Int, atividade)
                .param(QStringLiteral("idAtividadeRelacionada"), QMetaType::Int, relacionada)
                .param(QStringLiteral("idUsuario"), QMetaType::Int, s.idUsuario);
            r.executaGravacao();
        }
    }
    // The dialog's fields change only after the commit. A failure before this point leaves
    // `idAtividade` at 0 for a new activity, so a second attempt inserts again instead of
    // updating.
    transacao.confirma();
    // Abre hands this key back to the caller as "idAtividade".
    idAtividade = atividade;
    // Shows the code that was actually saved, which may differ from the one proposed while
    // editing.
    edtCdAtividade->setText(codigo);
    fechaJanela(QDialog::Accepted);
}
