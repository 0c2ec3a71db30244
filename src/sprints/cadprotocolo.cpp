/*
 * The protocol registration window: a master-detail form that lists the logged-in user's
 * protocols, only inserts new ones (alter and delete refuse with a message) and shows attachments,
 * history and equipment on detail tabs filled when each tab is shown. MontaQry builds the list
 * query from the search criterion that Localiza checked, SetFields fills the protocol page from
 * the selected row and rebuilds the destination and subject combos, and SetInsert and SetKey hand
 * a new protocol to the insert procedure and read its key back. Closing waits for the attachment
 * list's consent.
 */
#include "sprints/cadprotocolo.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "sprints/consultasprotocolo.h"
#include "sprints/historicoprotocolo.h"
#include "sprints/listaanexos.h"
#include "sprints/protocolos.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values follow the order of the labels given to LocalizarPor in the constructor, Número
// first, and Criterio() is compared with them; reordering one list without the other would search
// by the wrong criterion.
enum CriterioBusca { BuscaNumero, BuscaTitulo, BuscaStatus, BuscaData };

// A bold label 15% above the widget's default size, e.g. 10 pt becomes 11.5 pt; `pai` owns it.
QLabel *Titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}

// The item of `cbb` whose key is `chave`, or nothing selected.
void SelecionaChave(QComboBox *cbb, int chave)
{
    cbb->setCurrentIndex(TGeral::CbbIndiceDoObjeto(cbb, chave));
}

} // namespace

TfrmCadProtocolo::TfrmCadProtocolo(QWidget *parent) : TfrmCad_SPMestreDetalhe(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Protocolo"));
    LocalizarPor({QStringLiteral("Número"), QStringLiteral("Título"), QStringLiteral("Status"), QStringLiteral("Data")});
    DefineProcedimentos(QStringLiteral("SPIproProtocolo2"), QStringLiteral("SPUproProtocolo"),
                        QStringLiteral("SPDproProtocolo"));
    pgcDados->setTabText(0, QStringLiteral("Protocolo"));
    montaPaginaProtocolo();
    // Only the first tab, the protocol page built just above, counts as fixed; the three detail
    // pages are added after this.
    QtdAbasFixas = 1;
    montaPaginasDetalhe();

    // The typed number or date is checked before the search runs.
    disconnect(BtnLocaliza, &QPushButton::clicked, this, nullptr);
    disconnect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, nullptr);
    // Localiza validates the typed number or date and only then runs btnLocalizaClick.
    connect(BtnLocaliza, &QPushButton::clicked, this, [this] { protegido([this] { Localiza(); }); });
    connect(EdtTextoLocaliza, &QLineEdit::returnPressed, this, [this] { protegido([this] { Localiza(); }); });
    // Each detail tab is filled when it becomes the current one, not when a row is selected.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { protegido([this] { paginaMostrada(); }); });
    // A new destination rebuilds the subject list, and MontaAssunto also records the chosen
    // destination in idDestino.
    connect(cmbDestino, &QComboBox::currentIndexChanged, this, [this] { protegido([this] { MontaAssunto(); }); });
    connect(cmbAssunto, &QComboBox::currentIndexChanged, this, [this] {
        // Index 0 is the placeholder item, so it stores 0 (no subject). MontaAssunto blocks this
        // combo's signals while refilling it, so idAssunto survives the rebuild and can be
        // selected again.
        idAssunto = cmbAssunto->currentIndex() > 0 ? TGeral::CbbChave(cmbAssunto) : 0;
    });
    resize(860, 620);
}

void TfrmCadProtocolo::montaPaginaProtocolo()
{
    edtNnProtocolo = Controle<QLineEdit>(QStringLiteral("Número"), QStringLiteral("edtNnProtocolo"));
    edtDtProtocolo = Controle<TDataEdit>(QStringLiteral("Data"), QStringLiteral("edtDtProtocolo"));
    edtHhProtocolo = Controle<QLineEdit>(QStringLiteral("Hora"), QStringLiteral("edtHhProtocolo"));
    // Four digits with a colon between them; untyped positions show as underscores.
    edtHhProtocolo->setInputMask(QStringLiteral("99:99;_"));
    edtNmFilial = Controle<QLineEdit>(QStringLiteral("Filial"), QStringLiteral("edtNmFilial"));
    edtNmSolicitante = Controle<QLineEdit>(QStringLiteral("Solicitante"), QStringLiteral("edtNmSolicitante"));
    edtDsEmail = Controle<QLineEdit>(QStringLiteral("E-mail"), QStringLiteral("edtDsEmail"));
    edtDsEmail->setMaxLength(50);
    edtDsTelefone = Controle<QLineEdit>(QStringLiteral("Telefone"), QStringLiteral("edtDsTelefone"));
    edtDsTelefone->setMaxLength(30);
    cmbDestino = Controle<QComboBox>(QStringLiteral("Destino"), QStringLiteral("cmbDestino"));
    cmbAssunto = Controle<QComboBox>(QStringLiteral("Assunto"), QStringLiteral("cmbAssunto"));
    edtNmStatusSolicitacao =
        Controle<QLineEdit>(QStringLiteral("Status da Solicitação"), QStringLiteral("edtNmStatusSolicitacao"));
    edtDsTitulo = Controle<QLineEdit>(QStringLiteral("Título"), QStringLiteral("edtDsTitulo"));
    edtDsTitulo->setMaxLength(50);
    redDsSolicitacao = Controle<QTextEdit>(QStringLiteral("Texto"), QStringLiteral("redDsSolicitacao"));
    redDsSolicitacao->setAcceptRichText(false);
    // These fields come from the database or the session; ClickFocus keeps them out of the Tab
    // order while still letting the user click and copy.
    for (QLineEdit *e : {edtNnProtocolo, edtHhProtocolo, edtNmFilial, edtNmSolicitante, edtNmStatusSolicitacao}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    // Handled apart because TDataEdit is not among the QLineEdit list above.
    edtDtProtocolo->setReadOnly(true);
    // Fields the database or the session fills look read-only while inserting too.
    for (QWidget *w : std::initializer_list<QWidget *>{edtNnProtocolo, edtDtProtocolo, edtHhProtocolo, edtNmFilial,
                                                        edtNmSolicitante, edtNmStatusSolicitacao})
        w->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    edtNnProtocolo->setMaximumWidth(120);
    edtDtProtocolo->setMaximumWidth(120);
    edtHhProtocolo->setMaximumWidth(60);
}

void TfrmCadProtocolo::montaPaginasDetalhe()
{
    // Attachments: the protocol's files in the object store.
    tbsAnexos = AdicionaPagina(QStringLiteral("tbsAnexos"), QStringLiteral("Anexos"));
    auto *la = new QVBoxLayout(tbsAnexos);
    la->addWidget(Titulo(QStringLiteral("Anexos"), tbsAnexos));
    pnlAnexos = new QWidget(tbsAnexos);
    pnlAnexos->setObjectName(QStringLiteral("pnlAnexos"));
    auto *lp = new QVBoxLayout(pnlAnexos);
    lp->setContentsMargins(0, 0, 0, 0);
    anexos = new TListaAnexosProtocolo(pnlAnexos);
    // Column 1 of the attachment list starts 100 pixels wide.
    anexos->lvAnexos->header()->resizeSection(1, 100);
    lp->addWidget(anexos);
    // Queued so done(0) runs from the event loop after the list's own signal handler has returned;
    // done still asks podeFechar before the window closes.
    connect(anexos, &TListaAnexosProtocolo::fechamentoPronto, this, [this] { done(0); }, Qt::QueuedConnection);
    la->addWidget(pnlAnexos, 1);

    tbsHistorico = AdicionaPagina(QStringLiteral("tbsHistorico"), QStringLiteral("Histórico"));
    auto *lh = new QVBoxLayout(tbsHistorico);
    lh->addWidget(Titulo(QStringLiteral("Histórico da solicitação"), tbsHistorico));
    lsvHistorico = new THistoricoProtocolo(tbsHistorico, 115, 400, 170, 60);
    lh->addWidget(lsvHistorico, 1);

    tbsEquipamentos = AdicionaPagina(QStringLiteral("tbsEquipamentos"), QStringLiteral("Equipamentos"));
    auto *le = new QVBoxLayout(tbsEquipamentos);
    le->addWidget(Titulo(QStringLiteral("Equipamentos da solicitação"), tbsEquipamentos));
    lsvEquipamentos = new QTreeWidget(tbsEquipamentos);
    lsvEquipamentos->setObjectName(QStringLiteral("lsvEquipamentos"));
    lsvEquipamentos->setRootIsDecorated(false);
    lsvEquipamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lsvEquipamentos->setHeaderLabels({QStringLiteral("Nº Tomb. Ovrin"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                                      QStringLiteral("Descrição")});
    // One width per header label, same order; the loop bound 4 matches both lists.
    const int larguras[] = {80, 120, 120, 400};
    for (int i = 0; i < 4; ++i)
        lsvEquipamentos->setColumnWidth(i, larguras[i]);
    le->addWidget(lsvEquipamentos, 1);
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadProtocolo::MontaQry(bool PreencherCampos)
{
    // Only the logged-in user's protocols are listed; the limit applies only while not searching,
    // so a search covers all of them.
    ConsultasProtocolo::FiltroLista f;
    f.idSolicitante = Sessao().idUsuario;
    f.limitar = !Localizando();
    f.filtraChave = FiltraChave(PreencherCampos) || Consulta;
    f.chave = ChaveID;
    if (Localizando()) {
        switch (Criterio()) {
        case BuscaNumero:
            f.criterio = ConsultasProtocolo::Criterio::Numero;
            // The number Localiza already parsed, not the raw text.
            f.numero = m_numeroBuscado;
            break;
        case BuscaTitulo:
            f.criterio = ConsultasProtocolo::Criterio::Titulo;
            f.texto = TextoContem();
            break;
        case BuscaStatus:
            f.criterio = ConsultasProtocolo::Criterio::Status;
            f.texto = TextoContem();
            break;
        case BuscaData:
            f.criterio = ConsultasProtocolo::Criterio::Data;
            // Only the date part; Localiza dropped the time.
            f.data = m_dataBuscada;
            break;
        }
    }
    // The SQL is built for the connection's dialect.
    ConsultasProtocolo::MontaLista(QRY, f, DM()->dialeto());
}

void TfrmCadProtocolo::Localiza()
{
    const QString texto = EdtTextoLocaliza->text().trimmed();
    // Only Número and Data get checked, and only with text typed; empty text searches without
    // checks. For Número, "0042" gives 42, while "42a" fails toLongLong and the search does not
    // run.
    if (!texto.isEmpty() && Criterio() == BuscaNumero) {
        bool ok = false;
        m_numeroBuscado = texto.toLongLong(&ok);
        if (!ok) {
            // On refusal the text is selected so the next keystroke replaces it.
            Sessao().MSG_OK(QStringLiteral("Para pesquisar por Número, informe somente os algarismos do protocolo."), true);
            EdtTextoLocaliza->setFocus();
            EdtTextoLocaliza->selectAll();
            return;
        }
    } else if (!texto.isEmpty() && Criterio() == BuscaData) {
        // An invalid date is refused the same way; otherwise only its date part is kept for
        // MontaQry.
        const QDateTime d = TGeral::TextoParaDataHora(texto);
        if (!d.isValid()) {
            Sessao().MSG_OK(QStringLiteral("Para pesquisar por Data, informe uma data válida no formato dd/mm/aaaa."), true);
            EdtTextoLocaliza->setFocus();
            EdtTextoLocaliza->selectAll();
            return;
        }
        m_dataBuscada = d.date();
    }
    btnLocalizaClick();
}

void TfrmCadProtocolo::RetornaDados()
{
    // Destination first: MontaAssunto reads the destination combo's current value to choose the
    // subjects.
    MontaDestino();
    MontaAssunto();
}

void TfrmCadProtocolo::MontaDestino()
{
    TConsulta q;
    ConsultasProtocolo::MontaDestinos(q);
    // Blocked so filling the combo does not fire its currentIndexChanged handler mid-fill;
    // RetornaDados calls MontaAssunto explicitly afterwards.
    const QSignalBlocker b(cmbDestino);
    Sessao().MontaCbb(QStringLiteral("-- Selecione um destino --"), QStringLiteral("idDestino"), QStringLiteral("nmDestino"),
                      cmbDestino, q);
    // A count above 1 means at least one destination beyond the placeholder; with idDestino below
    // 1 the selection MontaCbb left stays.
    if (cmbDestino->count() > 1 && idDestino >= 1)
        SelecionaChave(cmbDestino, idDestino);
}

void TfrmCadProtocolo::MontaAssunto()
{
    // An empty combo (index -1) gives 0, and the subjects are then queried for destination 0.
    idDestino = cmbDestino->currentIndex() >= 0 ? cmbDestino->currentData().toInt() : 0;
    TConsulta q;
    ConsultasProtocolo::MontaAssuntos(q, idDestino);
    // Blocked so the cmbAssunto handler does not overwrite idAssunto while the list is rebuilt.
    const QSignalBlocker b(cmbAssunto);
    Sessao().MontaCbb(QStringLiteral("-- Selecione um Assunto --"), QStringLiteral("idAssunto"), QStringLiteral("dsAssunto"),
                      cmbAssunto, q);
    if (cmbAssunto->count() > 1 && idAssunto >= 1)
        SelecionaChave(cmbAssunto, idAssunto); // nothing selected when it is not in the new list
}

void TfrmCadProtocolo::SetVisible()
{
    // Grid columns: field name, header, width in pixels and, for the date, its column kind.
    AdicionaColuna(QStringLiteral("nnProtocolo"), QStringLiteral("Número"), 50);
    AdicionaColuna(QStringLiteral("dtProtocolo"), QStringLiteral("Data"), 120, TDateTimeColumn);
    AdicionaColuna(QStringLiteral("dsTitulo"), QStringLiteral("Título"), 300);
    AdicionaColuna(QStringLiteral("nmStatusSolicitacao"), QStringLiteral("Status Solic."), 100);
}

void TfrmCadProtocolo::SetInsert()
{
    TGeral &s = Sessao();
    // idProtocolo goes in empty as an in-out parameter and SetKey reads the new key from it.
    // nnProtocolo goes in empty; after saving, tbtGravaClick shows the number from the query. The
    // date is the server clock at saving, not the value tbtIncluiClick displayed. A new protocol
    // starts open for the requester and new for production, with no forecast, conclusion or
    // responsible person.
    SPI->param(QStringLiteral("idProtocolo"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("nnProtocolo"), QMetaType::Int, QVariant())
        .param(QStringLiteral("dtProtocolo"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("dsTitulo"), QMetaType::QString, edtDsTitulo->text())
        .param(QStringLiteral("dsEMail"), QMetaType::QString, edtDsEmail->text())
        .param(QStringLiteral("dsTelefone"), QMetaType::QString, edtDsTelefone->text())
        .param(QStringLiteral("dsSolicitacao"), QMetaType::QString, redDsSolicitacao->toPlainText())
        .param(QStringLiteral("idSolicitante"), QMetaType::Int, s.idUsuario)
        .param(QStringLiteral("idFilial"), QMetaType::Int, s.idFilialUsuario)
        .param(QStringLiteral("idStatusSolicitacao"), QMetaType::Int, StatusProtocolo::SolicitacaoAberta)
        .param(QStringLiteral("idStatusProducao"), QMetaType::Int, StatusProtocolo::ProducaoNova)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtConclusao"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("nmResponsavel"), QMetaType::QString, QVariant())
        .param(QStringLiteral("idAssunto"), QMetaType::Int, TGeral::CbbChave(cmbAssunto))
        .param(QStringLiteral("flRejeicaoLida"), QMetaType::Bool, false);
}

void TfrmCadProtocolo::SetKey()
{
    // The key the insert procedure returned through idProtocolo.
    ChaveID = SPI->valor(QStringLiteral("idProtocolo")).toInt();
}

void TfrmCadProtocolo::SetFields()
{
    // With no row the page keeps whatever it shows.
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idProtocolo")).toInt();
    edtNnProtocolo->setText(Campo(QStringLiteral("nnProtocolo")).toString());
    const QDateTime dt = Campo(QStringLiteral("dtProtocolo")).toDateTime();
    // A null date clears both the date and the hour fields.
    if (dt.isValid()) {
        edtDtProtocolo->defineValor(dt);
        edtHhProtocolo->setText(dt.toString(QStringLiteral("hh:mm")));
    } else {
        edtDtProtocolo->defineValor(QVariant());
        edtHhProtocolo->clear();
    }
    edtNmFilial->setText(Campo(QStringLiteral("nmFilial")).toString().trimmed());
    edtNmSolicitante->setText(Campo(QStringLiteral("nmSolicitante")).toString().trimmed());
    edtDsEmail->setText(Campo(QStringLiteral("dsEmail")).toString().trimmed());
    edtDsTelefone->setText(Campo(QStringLiteral("dsTelefone")).toString().trimmed());
    edtNmStatusSolicitacao->setText(Campo(QStringLiteral("nmStatusSolicitacao")).toString().trimmed());
    edtDsTitulo->setText(Campo(QStringLiteral("dsTitulo")).toString().trimmed());
    // The text is read on its own: the list does not carry it.
    redDsSolicitacao->clear();
    // Read by the row's key, which was just taken from the list.
    const QVariant texto = Sessao().Volte(
        QStringLiteral("Select dsSolicitacao From proProtocolo WITH (NOLOCK) Where idProtocolo = :id"),
        QStringLiteral("dsSolicitacao"), {{QStringLiteral("id"), ChaveID}});
    redDsSolicitacao->setPlainText(texto.toString());
    // Set before RetornaDados so the rebuilt combos select the protocol's destination and subject.
    idDestino = Campo(QStringLiteral("idDestino")).toInt();
    idAssunto = Campo(QStringLiteral("idAssunto")).toInt();
    RetornaDados();
}

void TfrmCadProtocolo::Foco()
{
    cmbDestino->setFocus();
}

// ---------------------------------------------------------------------------
// toolbar

void TfrmCadProtocolo::tbtIncluiClick()
{
    // The base prepares the insert first; when it declines (NaoInclui or any operation other than
    // insert) the fields are left alone.
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (NaoInclui || Op != TOperacao::i)
        return;
    TGeral &s = Sessao();
    // Shown for reference only; SetInsert reads the server clock again when saving.
    const QDateTime agora = s.DataServidor();
    edtDtProtocolo->defineValor(agora);
    edtHhProtocolo->setText(agora.toString(QStringLiteral("hh:mm")));
    // The requester's branch and the name of the SolicitacaoAberta status, the same id SetInsert
    // saves.
    const QVariantMap filial{{QStringLiteral("id"), s.idFilialUsuario}};
    edtNmFilial->setText(
        s.Volte(QStringLiteral("Select nmFilial From tbgFilial WITH (NOLOCK) Where idFilial = :id"),
                QStringLiteral("nmFilial"), QString(), filial)
            .toString()
            .trimmed());
    edtNmSolicitante->setText(s.Nome);
    edtNmStatusSolicitacao->setText(
        s.Volte(QStringLiteral("Select nmStatusSolicitacao From proStatusSolicitacao WITH (NOLOCK) "
                               "Where idStatusSolicitacao = :id"),
                QStringLiteral("nmStatusSolicitacao"), QString(),
                {{QStringLiteral("id"), StatusProtocolo::SolicitacaoAberta}})
            .toString()
            .trimmed());
    const QVariantMap pessoa{{QStringLiteral("id"), s.idUsuario}};
    // E-mail and phone are pre-filled from the user's person record but stay editable.
    edtDsEmail->setText(s.Volte(QStringLiteral("Select dsEmail From tbgPessoa WITH (NOLOCK) Where idPessoa = :id"),
                                QStringLiteral("dsEmail"), QString(), pessoa)
                            .toString()
                            .trimmed());
    edtDsTelefone->setText(
        s.Volte(QStringLiteral("Select ISNULL(cdFoneSMS, cdTelefones) AS Telefone From tbgPessoa WITH (NOLOCK) "
                               "Where idPessoa = :id"),
                QStringLiteral("Telefone"), QString(), pessoa)
            .toString()
            .trimmed());
}

void TfrmCadProtocolo::tbtAlteraClick()
{
    // Only inclusion is allowed here, so the base alter is never run.
    Sessao().MSG_OK(QStringLiteral("Não é permitido alterar nesta tela, apenas incluir."));
}

void TfrmCadProtocolo::tbtExcluiClick()
{
    Sessao().MSG_OK(QStringLiteral("Não é permitido excluir nesta tela, apenas incluir."));
}

void TfrmCadProtocolo::tbtGravaClick()
{
    // Outside an insert the base save runs without these checks.
    if (Op != TOperacao::i) {
        TfrmCad_SPMestreDetalhe::tbtGravaClick();
        return;
    }
    TGeral &s = Sessao();
    // Shows the message and focuses the field; since it returns void, `return recusa(...)` ends
    // the save at the first failing field.
    auto recusa = [&](const QString &texto, QWidget *controle) {
        s.MSG_OK(texto, true);
        controle->setFocus();
    };
    // Index 0 is the placeholder and -1 an empty list; both count as not chosen.
    if (cmbDestino->currentIndex() <= 0)
        return recusa(QStringLiteral("Escolha o Destino!"), cmbDestino);
    if (cmbAssunto->currentIndex() <= 0)
        return recusa(QStringLiteral("Escolha o Assunto!"), cmbAssunto);
    if (edtDsTelefone->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o Telefone!"), edtDsTelefone);
    if (edtDsTitulo->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o Título!"), edtDsTitulo);
    if (redDsSolicitacao->toPlainText().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe a Descrição do Protocolo!"), redDsSolicitacao);
    // The checks run in on-screen order; only when all pass is the record handed to the base save.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
    // When Op ends as TOperacao::b and the query has a row, the number the database assigned is
    // shown.
    if (Op == TOperacao::b && !QryVazia())
        edtNnProtocolo->setText(Campo(QStringLiteral("nnProtocolo")).toString());
}

// ---------------------------------------------------------------------------
// detail pages

void TfrmCadProtocolo::done(int resultado)
{
    // A running attachment transfer is asked about first; the list says when
    // the window may close.
    if (!anexos->podeFechar())
        return;
    TfrmCad_SPMestreDetalhe::done(resultado);
}

void TfrmCadProtocolo::paginaMostrada()
{
    // Only the tab just shown is filled, each from the current row's key.
    QWidget *pagina = pgcDados->currentWidget();
    if (pagina == tbsHistorico)
        MontaHistorico();
    else if (pagina == tbsAnexos) {
        // 0 when there is no row, so the list does not keep acting on an earlier protocol; the
        // files are listed only for a row with a positive key.
        anexos->defineProtocolo(QryVazia() ? 0 : ChaveID);
        if (!QryVazia() && ChaveID > 0)
            anexos->MontaAnexos();
    }
    else if (pagina == tbsEquipamentos)
        MontaEquipamentos();
}

void TfrmCadProtocolo::MontaHistorico()
{
    // 0 when there is no row.
    lsvHistorico->monta(QryVazia() ? 0 : ChaveID);
}

void TfrmCadProtocolo::MontaEquipamentos()
{
    // Cleared first, so an empty query leaves an empty list instead of an earlier protocol's
    // equipment.
    lsvEquipamentos->clear();
    if (QryVazia())
        return;
    TConsulta q;
    ConsultasProtocolo::MontaEquipamentos(q, ChaveID);
    q.abre();
    while (q.proximo()) {
        auto *item = new QTreeWidgetItem(lsvEquipamentos);
        item->setText(0, q.valor(QStringLiteral("nnTombamentoOvrin")).toString().trimmed());
        // The equipment's id rides in column 0 under Qt::UserRole, beside the trimmed tombamento
        // number.
        item->setData(0, Qt::UserRole, q.valor(QStringLiteral("idEquipamento")).toInt());
        item->setText(1, q.valor(QStringLiteral("nmMarca")).toString());
        item->setText(2, q.valor(QStringLiteral("dsModelo")).toString());
        item->setText(3, q.valor(QStringLiteral("dsEquipamento")).toString());
    }
}
