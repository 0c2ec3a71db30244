/*
 * Edits objectives in a master-detail record form. ConsultasObjetivo builds the list query from
 * the search options, the selected row fills the fields, and on saving the fields fill the
 * procedure's parameters. The type combo drives the superior-objective combo, which is rebuilt on
 * each type change. Two detail pages load only when shown: the indicator links, saved as a whole
 * through SubstituiVinculos, and the attachments page. While that page transfers a file, the tabs
 * and grid are locked and the toolbar actions and closing are refused. The validation state is
 * read from the database after the record fills and after the validation dialog is accepted.
 */
#include "planning/cadobjetivo.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/vinculos.h"
#include "planning/consultasobjetivo.h"
#include "planning/validacaoobjetivo.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/paginaanexos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// A combo box's key, or null when nothing or its first entry is chosen.
QVariant chaveOuNulo(const QComboBox *cbb)
{
    // Index 0 is the placeholder entry, so both it and -1 (nothing chosen) send a database null.
    return cbb->currentIndex() <= 0 ? QVariant() : QVariant(TGeral::CbbChave(cbb));
}

// Marks an entry added for a stored key the lookup list no longer offers.
constexpr int PapelAcrescentado = Qt::UserRole + 1;

} // namespace

TfrmCadObjetivo::TfrmCadObjetivo(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Objetivos"));
    DefineOperacao(tbtInclui, cdInclui);
    DefineOperacao(tbtAltera, cdAltera);
    DefineOperacao(tbtExclui, cdExclui);
    LocalizarPor({QStringLiteral("Nome"), QStringLiteral("Cód. Objetivo")});
    DefineProcedimentos(QStringLiteral("vltObjetivo"));
    declaraParametros();

    montaPaginaObjetivo();
    QtdAbasFixas = 1;
    montaPaginaIndicadores();
    montaPaginaAnexos();
    montaOpcoes();

    // The detail pages are read only when their tab is shown. Each handler runs inside protegido.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { protegido([this] { paginaMostrada(); }); });
    // A transfer starting or ending locks or unlocks the navigation through processamentoAlterado.
    connect(tbsAnexos, &TPaginaAnexos::processamentoAlterado, this, &TfrmCadObjetivo::processamentoAlterado);
    // Closing asked for during a transfer happens once the transfer's handler is over.
    connect(tbsAnexos, &TPaginaAnexos::fechamentoPronto, this, [this] { done(QDialog::Rejected); },
            Qt::QueuedConnection);
    // Each type change rebuilds the superior list. RetornaDados and SetFields block this signal
    // while they set the type, then call AlteraTipo once themselves.
    connect(cbbTipoObjetivo, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { AlteraTipo(); }); });
    resize(860, 600);
}

bool TfrmCadObjetivo::FTPEmProcesso() const
{
    // Only the attachments page transfers files, so its state alone gives the answer.
    return tbsAnexos->emProcesso();
}

void TfrmCadObjetivo::declaraParametros()
{
    // Declares the key as in-and-out and every other column as a typed parameter holding null.
    // PreencheParametros gives them their values from the fields.
    DefineChave(QStringLiteral("idObjetivo"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("cdObjetivo"), QMetaType::QString, QVariant())
            .param(QStringLiteral("nmObjetivo"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dsObjetivo"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("flInativo"), QMetaType::Bool, QVariant())
            .param(QStringLiteral("idTipoObjetivo"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idDepartamento"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idObjetivoSuperior"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idUsuarioCadastro"), QMetaType::Int, QVariant());
    });
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadObjetivo::FormShow()
{
    // The base FormShow always runs. The rest applies only when the form was opened to change one
    // given objective.
    TfrmCad_SPMestreDetalhe::FormShow();
    if (!EditarObjetivo)
        return;
    // Changing the objective the caller named (ChaveID) at once.
    cmbLocalizaPor->setCurrentIndex(1);
    // The search criterion has just been set to index 1, the "Cód. Objetivo" entry given to
    // LocalizarPor, before the list is opened.
    AbreQRY(true);
    SetVisible();
    // An empty result means the objective no longer exists. The user is told, and nothing is put
    // into editing.
    if (QryVazia()) {
        AvisaRegistroExcluido();
        return;
    }
    // The code stays locked while an existing objective is changed; tbtIncluiClick unlocks it for
    // new ones.
    edtCdObjetivo->setEnabled(false);
    // Calls the base class directly, bypassing this class's transfer check.
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    if (Op != TOperacao::u && !QryVazia())
        MostraDados(); // no right to change it: shown read-only
}

void TfrmCadObjetivo::MontaQry(bool PreencherCampos)
{
    // f.limitar is true only when not searching. Criterion 0 (Nome) searches with TextoContem; any
    // other criterion uses the search box's text as typed.
    ConsultasObjetivo::FiltroLista f;
    f.limitar = !Localizando();
    f.filtraChave = FiltraChave(PreencherCampos);
    f.chave = ChaveID;
    if (Localizando()) {
        if (Criterio() == 0) {
            f.criterio = ConsultasObjetivo::Criterio::Nome;
            f.texto = TextoContem();
        } else {
            f.criterio = ConsultasObjetivo::Criterio::Codigo;
            f.texto = EdtTextoLocaliza->text();
        }
    }
    ConsultasObjetivo::MontaLista(QRY, f, DM()->dialeto());
}

void TfrmCadObjetivo::RetornaDados()
{
    TGeral &s = Sessao();
    TConsulta q;
    ConsultasObjetivo::MontaTipos(q);
    {
        // The type combo fills with its signals blocked, so AlteraTipo runs only once, at the end,
        // for the settled selection.
        const QSignalBlocker b(cbbTipoObjetivo);
        s.MontaCbb(QStringLiteral("-- ESCOLHA UM TIPO DE OBJETIVO --"), QStringLiteral("idTipoObjetivo"),
                   QStringLiteral("nmTipoObjetivo"), cbbTipoObjetivo, q);
    }
    ConsultasObjetivo::MontaEmpresas(q);
    s.MontaCbb(QStringLiteral("-- SEM EMPRESA --"), QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"),
               cbbEmpresa, q);
    ConsultasObjetivo::MontaDepartamentos(q);
    s.MontaCbb(QStringLiteral("-- SEM DEPARTAMENTO --"), QStringLiteral("idDepartamento"),
               QStringLiteral("nmDepartamento"), cbbDepartamento, q);
    AlteraTipo();
}

void TfrmCadObjetivo::SetVisible()
{
    AdicionaColuna(QStringLiteral("cdObjetivo"), QStringLiteral("Código"), 70);
    AdicionaColuna(QStringLiteral("nmObjetivo"), QStringLiteral("Objetivo"), 240);
    AdicionaColuna(QStringLiteral("dtInicio"), QStringLiteral("Dt. Inicio"), 70, TDateColumn);
    AdicionaColuna(QStringLiteral("dtFim"), QStringLiteral("Dt. Fim"), 70, TDateColumn);
    AdicionaColuna(QStringLiteral("Ativo"), QStringLiteral("Ativo"), 50);
    AdicionaColuna(QStringLiteral("ObjetivoSuperior"), QStringLiteral("Objetivo Superior"), 220);
}

void TfrmCadObjetivo::PreencheParametros(TProcedimento &sp)
{
    // idTipoObjetivo goes through qMax, so any negative key is sent as 0 rather than null;
    // tbtGravaClick has already required a type. The other three combos send null when nothing is
    // chosen.
    sp.param(QStringLiteral("nmObjetivo"), QMetaType::QString, edtNome->text())
        .param(QStringLiteral("cdObjetivo"), QMetaType::QString, edtCdObjetivo->text())
        .param(QStringLiteral("dsObjetivo"), QMetaType::QString, edtDescricao->toPlainText())
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, edtDtInicio->valor())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, edtDtFim->valor())
        .param(QStringLiteral("flInativo"), QMetaType::Bool, chkInativo->isChecked())
        .param(QStringLiteral("idTipoObjetivo"), QMetaType::Int, qMax(0, TGeral::CbbChave(cbbTipoObjetivo)))
        .param(QStringLiteral("idUsuarioCadastro"), QMetaType::Int, Sessao().idUsuario)
        .param(QStringLiteral("idDepartamento"), QMetaType::Int, chaveOuNulo(cbbDepartamento))
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, chaveOuNulo(cbbEmpresa))
        .param(QStringLiteral("idObjetivoSuperior"), QMetaType::Int, chaveOuNulo(cbbObjetivoSuperior));
}

// Selects the entry of a stored key; a key the list no longer offers (a
// company deactivated since) gets an entry of its own, so that saving the
// record keeps it.
void TfrmCadObjetivo::selecionaChave(QComboBox *cbb, const QVariant &chave, const QString &tabela,
                                     const QString &colunaChave, const QString &colunaTexto)
{
    // Entries added for an earlier record are removed first, back to front, so the remaining
    // indexes stay valid while removing.
    for (int i = cbb->count() - 1; i >= 0; --i)
        if (cbb->itemData(i, PapelAcrescentado).toBool())
            cbb->removeItem(i);
    // A null key becomes 0. With id 0 no lookup runs, and if no entry matches, the placeholder at
    // index 0 is selected.
    const int id = chave.isNull() ? 0 : chave.toInt();
    int i = TGeral::CbbIndiceDoObjeto(cbb, id);
    // The lookup happens only for a positive key that is missing from the list and only when a
    // table is given. SetFields passes a table only for the company combo, so a missing
    // department, type or superior key falls back to the placeholder.
    if (i < 0 && id > 0 && !tabela.isEmpty()) {
        TConsulta q(QStringLiteral("Select %1 From %2 WITH (NOLOCK) Where %3 = :id").arg(colunaTexto, tabela, colunaChave));
        q.bind(QStringLiteral("id"), id);
        q.abre();
        if (q.proximo()) {
            // Example: a company "Alfa " no longer listed shows as "Alfa (desativada)", with its
            // key as the item's data so saving sends it again.
            cbb->addItem(q.valor(0).toString().trimmed() + QStringLiteral(" (desativada)"), id);
            i = cbb->count() - 1;
            // Marked so the next call removes it before selecting another record's key.
            cbb->setItemData(i, true, PapelAcrescentado);
        }
    }
    cbb->setCurrentIndex(i < 0 ? 0 : i);
}

void TfrmCadObjetivo::SetFields()
{
    if (QryVazia())
        return;
    // ChaveID is set from the row first, because AtualizaValidacao and the detail pages read it.
    ChaveID = Campo(QStringLiteral("idObjetivo")).toInt();
    edtCdObjetivo->setText(Campo(QStringLiteral("cdObjetivo")).toString());
    edtNome->setText(Campo(QStringLiteral("nmObjetivo")).toString());
    chkInativo->setChecked(Campo(QStringLiteral("flInativo")).toBool());
    edtDescricao->setPlainText(Campo(QStringLiteral("dsObjetivo")).toString());
    selecionaChave(cbbDepartamento, Campo(QStringLiteral("idDepartamento")));
    selecionaChave(cbbEmpresa, Campo(QStringLiteral("idEmpresa")), QStringLiteral("tbgEmpresa"),
                   QStringLiteral("idEmpresa"), QStringLiteral("nmRazaoSocial"));
    {
        // The type is set with signals blocked; AlteraTipo is called once below instead, after the
        // dates.
        const QSignalBlocker b(cbbTipoObjetivo);
        selecionaChave(cbbTipoObjetivo, Campo(QStringLiteral("idTipoObjetivo")));
    }
    edtDtInicio->defineValor(Campo(QStringLiteral("dtInicio")));
    edtDtFim->defineValor(Campo(QStringLiteral("dtFim")));
    // The superior list must be rebuilt for the stored type before the stored superior key is
    // selected. In the reverse order, the rebuild would drop that selection.
    AlteraTipo();
    const QVariant superior = Campo(QStringLiteral("idObjetivoSuperior"));
    // A null superior keeps whatever AlteraTipo selected, which is the placeholder.
    if (!superior.isNull())
        selecionaChave(cbbObjetivoSuperior, superior);
    lblNome->setText(QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("nmUsuario")).toString().trimmed());
    lblData->setText(QStringLiteral("Data de Atualização: ")
                     + Campo(QStringLiteral("dtCadastro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    // The validation group is enabled for a stored record; tbtIncluiClick disables it for a new
    // one.
    grpValidado->setEnabled(true);
    // AtualizaValidacao replaces this value with a fresh read by ChaveID.
    flValidado = Campo(QStringLiteral("flValidado")).toBool();
    AtualizaValidacao();
}

void TfrmCadObjetivo::Foco()
{
    // The code field gets focus only while it is enabled, which is during inclusion.
    QLineEdit *primeiro = edtCdObjetivo->isEnabled() ? edtCdObjetivo : edtNome;
    primeiro->setFocus();
    primeiro->selectAll();
}

// ---------------------------------------------------------------------------
// kind, validation

void TfrmCadObjetivo::AlteraTipo()
{
    // An intermediate objective hangs below an institutional one, a
    // departmental one below an intermediate one.
    const int tipo = cbbTipoObjetivo->currentIndex() > 0 ? TGeral::CbbChave(cbbTipoObjetivo) : 0;
    const QSignalBlocker b(cbbObjetivoSuperior);
    // Type 2 lists objectives of type 1, and type 3 lists those of type 2. Any type above 3 passes
    // 0.
    if (tipo >= 2) {
        TConsulta q;
        ConsultasObjetivo::MontaObjetivosDoTipo(q, tipo == 2 ? 1 : tipo == 3 ? 2 : 0);
        Sessao().MontaCbb(QStringLiteral("-- ESCOLHA UM OBJETIVO SUPERIOR --"), QStringLiteral("idObjetivo"),
                          QStringLiteral("nmObjetivo"), cbbObjetivoSuperior, q);
        cbbObjetivoSuperior->setEnabled(true);
    } else {
        // No type, and types below 2, get a single disabled placeholder with key 0, which
        // chaveOuNulo sends as null.
        cbbObjetivoSuperior->clear();
        cbbObjetivoSuperior->addItem(QStringLiteral("-- SEM OBJETIVO SUPERIOR --"), 0);
        cbbObjetivoSuperior->setCurrentIndex(0);
        cbbObjetivoSuperior->setEnabled(false);
    }
}

void TfrmCadObjetivo::AtualizaValidacao()
{
    TConsulta q;
    ConsultasObjetivo::MontaValidacao(q, ChaveID);
    q.abre();
    // False when no row comes back, so an objective without validation data shows as not
    // validated.
    flValidado = q.proximo() && q.valor(QStringLiteral("flValidado")).toBool();
    if (flValidado) {
        redtDsObservacaoValidado->setPlainText(q.valor(QStringLiteral("dsObservacaoValidado")).toString().trimmed());
        lblValidadoPor->setText(QStringLiteral("Validado por: ")
                                + q.valor(QStringLiteral("nmUsuarioValidado")).toString().trimmed());
        lblTxtDtValidado->setText(QStringLiteral("Data de Validação: ")
                                  + q.valor(QStringLiteral("dtValidado")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        redtDsObservacaoValidado->clear();
        lblValidadoPor->setText(QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"));
        lblTxtDtValidado->clear();
    }
}

void TfrmCadObjetivo::actAlterarValidacaoClick()
{
    TGeral &s = Sessao();
    // Permission is checked before anything else, so a user without it gets the message even on an
    // empty list.
    if (!s.Permitido(cdAlterarValidacao)) {
        s.MSG_OK(QStringLiteral("Usuário sem permissão para alterar Validação!"), true);
        return;
    }
    // The objective of the list's current row (a new one has no validation yet).
    if (QryVazia() || Op == TOperacao::i)
        return;
    // Outside a change, the fields are refilled from the list's current row so that ChaveID and
    // the observation name that row.
    if (Op != TOperacao::u)
        SetFields();
    auto *dlg = new TfrmValidacaoObjetivo;
    dlg->idObjetivo = ChaveID;
    dlg->chkValidado->setChecked(flValidado);
    dlg->redtObservacao->setPlainText(redtDsObservacaoValidado->toPlainText());
    dlg->centraliza(this);
    // Only an accepted dialog reads the validation again; a cancel leaves the values on screen.
    if (Fabrica::mostraModal(dlg) == QDialog::Accepted)
        AtualizaValidacao();
}

// ---------------------------------------------------------------------------
// detail pages

void TfrmCadObjetivo::paginaMostrada()
{
    QWidget *pagina = pgcDados->currentWidget();
    if (pagina == tbsIndicadores) {
        CarregaIndicadores();
    } else if (pagina == tbsAnexos) {
        // With an empty list, the attachments page gets owner 0.
        tbsAnexos->defineDono(QryVazia() ? 0 : ChaveID);
        tbsAnexos->carrega();
    }
}

void TfrmCadObjetivo::CarregaIndicadores()
{
    // Cleared first, so an empty list or a new record shows no indicators from an earlier row.
    lsvObjetivoIndicador->clear();
    if (QryVazia() || ChaveID <= 0)
        return;
    TConsulta q;
    ConsultasObjetivo::MontaIndicadores(q, ChaveID, chkExibirTodos->isChecked());
    q.abre();
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem(lsvObjetivoIndicador, {q.valor(1).toString().trimmed()});
        item->setData(0, Qt::UserRole, q.valor(0).toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Column 2 is null for an indicator not linked to this objective, which leaves it
        // unticked. Column 0, the indicator key, is kept in UserRole for the save.
        item->setCheckState(0, q.valor(2).isNull() ? Qt::Unchecked : Qt::Checked);
    }
}

// The links are replaced as a whole, in one transaction: the current ones
// removed, one inserted per ticked row; a failure leaves the links as they were.
void TfrmCadObjetivo::btnGravarIndicadoresClick()
{
    // Only a stored objective can have links.
    if (QryVazia() || ChaveID <= 0)
        return;
    const int idObjetivo = ChaveID;
    QList<int> marcados;
    // Only the ticked top-level rows are collected, as their stored indicator keys.
    for (int i = 0; i < lsvObjetivoIndicador->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lsvObjetivoIndicador->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            marcados << item->data(0, Qt::UserRole).toInt();
    }
    try {
        TVinculos indicadores;
        indicadores.consultaAtuais =
            QStringLiteral("Select idIndicador From vltObjetivoIndicador WITH (NOLOCK) Where idObjetivo = :dono");
        // The delete takes the indicator and the owner. The insert also takes an in-and-out key
        // and the completion and audit columns, sent as null for each new link.
        indicadores.exclusao = [](int dono, int item) {
            TProcedimento sp(QStringLiteral("SPDvltObjetivoIndicador"));
            sp.param(QStringLiteral("idIndicador"), QMetaType::Int, item)
                .param(QStringLiteral("idObjetivo"), QMetaType::Int, dono);
            return sp;
        };
        indicadores.inclusao = [](int dono, int item) {
            TProcedimento sp(QStringLiteral("SPIvltObjetivoIndicador"));
            sp.param(QStringLiteral("idObjetivoIndicador"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
                .param(QStringLiteral("idObjetivo"), QMetaType::Int, dono)
                .param(QStringLiteral("idIndicador"), QMetaType::Int, item)
                .param(QStringLiteral("dtConcluido"), QMetaType::QDateTime, QVariant())
                .param(QStringLiteral("dtAuditado"), QMetaType::QDateTime, QVariant())
                .param(QStringLiteral("idUsuarioAudita"), QMetaType::Int, QVariant())
                .param(QStringLiteral("dsObservacaoAuditor"), QMetaType::QString, QVariant());
            return sp;
        };
        // Runs in its own transaction unless one is already open.
        SubstituiVinculos(indicadores, idObjetivo, marcados);
    } catch (const ErroVelto &e) {
        // On any ErroVelto the list is not reloaded, so the ticks the user set stay on screen.
        Sessao().MSG_OK(QStringLiteral("Aconteceu um erro ao tentar gravar os indicadores: \n\n") + e.mensagem(), true);
        return;
    }
    // After a successful save the list is reloaded, so it shows the links as stored.
    CarregaIndicadores();
}

// ---------------------------------------------------------------------------
// toolbar and closing, held back while a file is being transferred

bool TfrmCadObjetivo::recusaDuranteTransferencia()
{
    if (!FTPEmProcesso())
        return false;
    Sessao().MSG_OK(TPaginaAnexos::MensagemProcessando(), true);
    return true;
}

void TfrmCadObjetivo::processamentoAlterado(bool emProcesso)
{
    // The record must not change under a transfer: no way to another row or page.
    PGC->tabBar()->setEnabled(!emProcesso);
    // The page tabs are locked too, so paginaMostrada cannot swap the attachments owner during a
    // transfer.
    pgcDados->tabBar()->setEnabled(!emProcesso);
    dbg->setEnabled(!emProcesso);
}

void TfrmCadObjetivo::done(int resultado)
{
    // During a transfer podeFechar refuses and nothing closes. fechamentoPronto later calls done
    // again through the queued connection made in the constructor.
    if (!tbsAnexos->podeFechar())
        return;
    TfrmCad_SPMestreDetalhe::done(resultado);
}

void TfrmCadObjetivo::tbtIncluiClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    // The rest runs only when the base inclusion left NaoInclui false.
    if (NaoInclui)
        return;
    // The superior list is rebuilt for whatever type the new record starts with.
    AlteraTipo();
    TGeral &s = Sessao();
    lblNome->setText(QStringLiteral("Atualizado por: ") + s.Nome.trimmed());
    lblData->setText(QStringLiteral("Data de Atualização: ") + s.DataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    edtCdObjetivo->setEnabled(true);
    // A new record has no validation yet, so the group is disabled and flValidado is cleared.
    grpValidado->setEnabled(false);
    flValidado = false;
    lblValidadoPor->setText(QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"));
    lblTxtDtValidado->clear();
    Foco();
}

void TfrmCadObjetivo::tbtAlteraClick()
{
    // Each toolbar override refuses while a transfer runs, and otherwise defers to the base class.
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
}

void TfrmCadObjetivo::tbtCancelaClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtCancelaClick();
}

void TfrmCadObjetivo::tbtExcluiClick()
{
    if (recusaDuranteTransferencia())
        return;
    TfrmCad_SPMestreDetalhe::tbtExcluiClick();
}

void TfrmCadObjetivo::tbtGravaClick()
{
    if (recusaDuranteTransferencia())
        return;
    TGeral &s = Sessao();
    // The checks run in field order and stop at the first failure, putting focus on the field at
    // fault.
    if (edtNome->text().trimmed().isEmpty()) {
        s.MSG_OK(QStringLiteral("Informe o Nome do Objetivo!"), true);
        edtNome->setFocus();
        return;
    }
    if (cbbTipoObjetivo->currentIndex() <= 0) {
        s.MSG_OK(QStringLiteral("Informe o Tipo do Objetivo!"), true);
        cbbTipoObjetivo->setFocus();
        return;
    }
    const int tipo = TGeral::CbbChave(cbbTipoObjetivo);
    // Types 2 and 3 are the ones AlteraTipo gives a superior list, and they require a superior.
    if ((tipo == 2 || tipo == 3) && cbbObjetivoSuperior->currentIndex() <= 0) {
        s.MSG_OK(QStringLiteral("Informe o Objetivo Superior Ligado ao Novo Objetivo a ser Cadastrado!"), true);
        cbbObjetivoSuperior->setFocus();
        return;
    }
    if (const auto r = RegraDatas::ConferePeriodo({edtDtInicio, QStringLiteral("Data Início")},
                                                  {edtDtFim, QStringLiteral("Data Fim")})) {
        // A period fault brings the first page forward before its message and focus.
        pgcDados->setCurrentIndex(0);
        s.MSG_OK(r.mensagem, true);
        r.campo->setFocus();
        return;
    }
    // The base save runs only after every check passes.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}
