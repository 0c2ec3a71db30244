/*
 * Builds and drives the activity register form. Its main page holds the name, description, four
 * dates and three lookup combos, and three link pages (branches, indicators, users) list
 * candidates with check marks that are saved only on Gravar. The overrides grouped as hooks supply
 * the grid query, load the current row into the fields, and fill the insert and update procedures
 * declared in declaraParametros. The toolbar overrides add validation and field state around the
 * base handlers. idPlanejamento, idObjetivo and idStatusAtividade are shared state: SetFields, the
 * toolbar and the pickers set them, and the Monta* combo builders reselect them after each reload.
 * The link pages load when their tab is shown and act only on a saved activity.
 */
#include "activities/cadatividade.h"

#include "activities/campos.h"
#include "activities/consultasatividade.h"
#include "activities/regraprogresso.h"
#include "activities/statusatividade.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/vinculos.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/icones.h"
#include "ui/listavinculos.h"
#include "ui/pecasformulario.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Text in the user list's second column that marks the responsible; it is compared after trimming.
const QString kSim = QStringLiteral("SIM");

// A key below 1 selects the placeholder at index 0. A key the combo does not hold also lands on 0,
// because a negative index is clamped.
void selecionaChave(QComboBox *cbb, int chave)
{
    cbb->setCurrentIndex(chave >= 1 ? qMax(0, TGeral::CbbIndiceDoObjeto(cbb, chave)) : 0);
}

} // namespace

TfrmCadAtividade::TfrmCadAtividade(QWidget *parent) : TCadPorChave(parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Atividade"));
    DefineOperacao(tbtInclui, cdInclui);
    DefineOperacao(tbtAltera, cdAltera);
    DefineOperacao(tbtExclui, cdExclui);
    LocalizarPor({QStringLiteral("Atividade"), QStringLiteral("Planejamento"), QStringLiteral("Objetivo"),
                  QStringLiteral("Status")});
    DefineProcedimentos(QStringLiteral("SPIvltAtividade3"), QStringLiteral("SPUvltAtividade3"),
                        QStringLiteral("SPDvltAtividade"));
    // Parameters and the main page are built before the link pages, which are appended as later
    // tabs of pgcDados.
    declaraParametros();
    montaPaginaAtividade();
    pgcDados->setTabText(0, QStringLiteral("Atividade"));
    QtdAbasFixas = 1;
    tbsFiliais = montaPaginaVinculos(QStringLiteral("tbsFiliais"), QStringLiteral("Filiais"), QStringLiteral("Filiais:"),
                                     lsvAtividadeFilial, {QStringLiteral("Filial")}, chbExibirFiliais,
                                     QStringLiteral("&Exibir todas as Filiais"), chbMarcarFiliais,
                                     QStringLiteral("&Marcar / Desmarcar todas"), btnGravarFiliais);
    tbsIndicadores = montaPaginaVinculos(
        QStringLiteral("tbsIndicadores"), QStringLiteral("Indicadores"), QStringLiteral("Indicadores:"),
        lsvAtividadeIndicador, {QStringLiteral("Indicador")}, chbExibirIndicadores,
        QStringLiteral("&Exibir todos os Indicadores"), chbMarcarIndicadores, QStringLiteral("&Marcar / Desmarcar todos"),
        btnGravarIndicadores);
    tbsUsuarios = montaPaginaVinculos(
        QStringLiteral("tbsUsuarios"), QStringLiteral("Usuários"), QStringLiteral("Usuários:"), lsvAtividadeUsuario,
        {QStringLiteral("Usuário"), QStringLiteral("Responsável")}, chbExibirUsuarios,
        QStringLiteral("&Exibir todos os Usuários"), chbMarcarUsuarios, QStringLiteral("&Marcar / Desmarcar todos"),
        btnGravarUsuarios);
    // Redefines the user list's columns because montaPaginaVinculos gives only the first column a
    // width; this gives Responsável 90 pixels.
    lsvAtividadeUsuario->defineColunas({QStringLiteral("Usuário"), QStringLiteral("Responsável")}, {360, 90});
    lsvAtividadeFilial->setObjectName(QStringLiteral("lsvAtividadeFilial"));
    lsvAtividadeIndicador->setObjectName(QStringLiteral("lsvAtividadeIndicador"));
    lsvAtividadeUsuario->setObjectName(QStringLiteral("lsvAtividadeUsuario"));
    btnTornarResponsavel = new QPushButton(QStringLiteral("&Tornar Responsável"), tbsUsuarios);
    btnTornarResponsavel->setObjectName(QStringLiteral("btnTornarResponsavel"));
    btnTornarResponsavel->setAutoDefault(false);
    // Depends on montaPaginaVinculos's layout: item 2 of the root is the bottom row, and its last
    // widget is Gravar, so the button lands just before Gravar. If that layout changes, the button
    // is not placed.
    if (auto *raiz = qobject_cast<QVBoxLayout *>(tbsUsuarios->layout()))
        if (auto *baixo = qobject_cast<QHBoxLayout *>(raiz->itemAt(2)->layout()))
            baixo->insertWidget(baixo->count() - 1, btnTornarResponsavel);

    // Wraps a member handler so that each connected slot runs inside protegido.
    auto prot = [this](void (TfrmCadAtividade::*metodo)()) {
        return [this, metodo] { protegido([this, metodo] { (this->*metodo)(); }); };
    };
    connect(pgcDados, &QTabWidget::currentChanged, this, prot(&TfrmCadAtividade::paginaMostrada));
    connect(chbExibirFiliais, &QCheckBox::toggled, this, prot(&TfrmCadAtividade::MontaAtividadeFilial));
    connect(chbExibirIndicadores, &QCheckBox::toggled, this, prot(&TfrmCadAtividade::MontaAtividadeIndicador));
    connect(chbExibirUsuarios, &QCheckBox::toggled, this, prot(&TfrmCadAtividade::MontaAtividadeUsuario));
    // The mark-all boxes call the list directly, without protegido.
    connect(chbMarcarFiliais, &QCheckBox::clicked, lsvAtividadeFilial, &TListaVinculos::marcaTodos);
    connect(chbMarcarIndicadores, &QCheckBox::clicked, lsvAtividadeIndicador, &TListaVinculos::marcaTodos);
    connect(chbMarcarUsuarios, &QCheckBox::clicked, lsvAtividadeUsuario, &TListaVinculos::marcaTodos);
    connect(btnGravarFiliais, &QPushButton::clicked, this, prot(&TfrmCadAtividade::btnGravarFiliaisClick));
    connect(btnGravarIndicadores, &QPushButton::clicked, this, prot(&TfrmCadAtividade::btnGravarIndicadoresClick));
    connect(btnGravarUsuarios, &QPushButton::clicked, this, prot(&TfrmCadAtividade::btnGravarUsuariosClick));
    connect(btnTornarResponsavel, &QPushButton::clicked, this, prot(&TfrmCadAtividade::btnTornarResponsavelClick));
    connect(btnPlanejamento, &QToolButton::clicked, this, prot(&TfrmCadAtividade::btnPlanejamentoClick));
    connect(btnObjetivo, &QToolButton::clicked, this, prot(&TfrmCadAtividade::btnObjetivoClick));
    connect(btnStatusAtividade, &QToolButton::clicked, this, prot(&TfrmCadAtividade::btnStatusAtividadeClick));
    resize(860, 600);
}

void TfrmCadAtividade::declaraParametros()
{
    // idAtividade is an input-output key. Every other parameter is declared null here and given
    // its value in PreencheParametros.
    DefineChave(QStringLiteral("idAtividade"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("cdAtividade"), QMetaType::QString, QVariant())
            .param(QStringLiteral("nmAtividade"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dsAtividade"), QMetaType::QString, QVariant())
            .param(QStringLiteral("dtInicioPrevisto"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFimPrevisto"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtInicioReal"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dtFimReal"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idPlanejamento"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idObjetivo"), QMetaType::Int, QVariant())
            .param(QStringLiteral("idStatusAtividade"), QMetaType::Int, QVariant())
            .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant());
    });
}

// Lays out a three-column grid: label, field, and the search button for the combo rows.
void TfrmCadAtividade::montaPaginaAtividade()
{
    QWidget *p = tbsPrincipal;
    edtNmAtividade = new QLineEdit(p);
    edtNmAtividade->setObjectName(QStringLiteral("edtNmAtividade"));
    edtNmAtividade->setMaxLength(300);
    mmoDsAtividade = new QPlainTextEdit(p);
    mmoDsAtividade->setObjectName(QStringLiteral("mmoDsAtividade"));
    mmoDsAtividade->setTabChangesFocus(true);
    edtDtInicioPrevisto = Campos::Data(p, QStringLiteral("edtDtInicioPrevisto"));
    edtDtFimPrevisto = Campos::Data(p, QStringLiteral("edtDtFimPrevisto"));
    edtDtInicioReal = Campos::Data(p, QStringLiteral("edtDtInicioReal"));
    edtDtFimReal = Campos::Data(p, QStringLiteral("edtDtFimReal"));
    CmbPlanejamento = Campos::Lista(p, QStringLiteral("CmbPlanejamento"));
    btnPlanejamento = Campos::BotaoPesquisa(p, QStringLiteral("btnPlanejamento"), QStringLiteral("Pesquisar um Planejamento..."));
    CmbObjetivo = Campos::Lista(p, QStringLiteral("CmbObjetivo"));
    btnObjetivo = Campos::BotaoPesquisa(p, QStringLiteral("btnObjetivo"), QStringLiteral("Pesquisar um Objetivo..."));
    CmbStatusAtividade = Campos::Lista(p, QStringLiteral("CmbStatusAtividade"));
    btnStatusAtividade = Campos::BotaoPesquisa(p, QStringLiteral("btnStatusAtividade"), QStringLiteral("Pesquisar um Status..."));
    lblUsuarioCadatroEData = RotuloDoCadastro(p, QStringLiteral("Atualizado por:"));

    auto *grade = new QGridLayout(p);
    grade->setContentsMargins(12, 12, 12, 12);
    grade->setVerticalSpacing(6);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    int linha = 0;
    grade->addWidget(Rotulo(QStringLiteral("Atividade"), edtNmAtividade, p), linha, 0, direita);
    grade->addWidget(edtNmAtividade, linha++, 1, 1, 2);
    grade->addWidget(Rotulo(QStringLiteral("Descrição"), mmoDsAtividade, p), linha, 0, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(mmoDsAtividade, linha, 1, 1, 2);
    // The description row is the only stretching row, so any extra height goes to the memo.
    grade->setRowStretch(linha++, 1);
    auto *previsto = new QHBoxLayout;
    previsto->addWidget(edtDtInicioPrevisto);
    previsto->addSpacing(12);
    previsto->addWidget(Rotulo(QStringLiteral("Dt. Fim Previsto"), edtDtFimPrevisto, p));
    previsto->addWidget(edtDtFimPrevisto);
    previsto->addStretch();
    grade->addWidget(Rotulo(QStringLiteral("Dt. Início Previsto"), edtDtInicioPrevisto, p), linha, 0, direita);
    grade->addLayout(previsto, linha++, 1, 1, 2);
    auto *real = new QHBoxLayout;
    real->addWidget(edtDtInicioReal);
    real->addSpacing(12);
    real->addWidget(Rotulo(QStringLiteral("Dt. Fim Real"), edtDtFimReal, p));
    real->addWidget(edtDtFimReal);
    real->addStretch();
    grade->addWidget(Rotulo(QStringLiteral("Dt. Início Real"), edtDtInicioReal, p), linha, 0, direita);
    grade->addLayout(real, linha++, 1, 1, 2);
    const QList<std::tuple<QString, QComboBox *, QToolButton *>> listas{
        {QStringLiteral("Planejamento"), CmbPlanejamento, btnPlanejamento},
        {QStringLiteral("Objetivo"), CmbObjetivo, btnObjetivo},
        {QStringLiteral("Status Atividade"), CmbStatusAtividade, btnStatusAtividade}};
    for (const auto &[rotulo, cbb, btn] : listas) {
        grade->addWidget(Rotulo(rotulo, cbb, p), linha, 0, direita);
        grade->addWidget(cbb, linha, 1);
        grade->addWidget(btn, linha++, 2);
    }
    grade->addWidget(lblUsuarioCadatroEData, linha++, 1, 1, 2);
    // Only the field column widens with the window.
    grade->setColumnStretch(1, 1);
}

// Creates one link page and hands its widgets back through the reference parameters. The
// constructor relies on the order of the bottom row: exibir, marcar, stretch, gravar.
QWidget *TfrmCadAtividade::montaPaginaVinculos(const QString &nome, const QString &aba, const QString &textoTitulo,
                                               TListaVinculos *&lista, const QStringList &colunas, QCheckBox *&exibir,
                                               const QString &textoExibir, QCheckBox *&marcar,
                                               const QString &textoMarcar, QPushButton *&gravar)
{
    QWidget *p = AdicionaPagina(nome, aba);
    lista = new TListaVinculos(p);
    lista->defineColunas(colunas, {360});
    exibir = new QCheckBox(textoExibir, p);
    marcar = new QCheckBox(textoMarcar, p);
    gravar = new QPushButton(IconeCadastro(TIcone::Grava), QStringLiteral("&Gravar"), p);
    gravar->setAutoDefault(false);
    gravar->setMinimumWidth(90);
    // The note is shown in red on every link page.
    auto *nota = new QLabel(QStringLiteral("OBS: As alterações feitas nesta janela só tem efeito após clicar no botão Gravar."), p);
    QPalette vermelho = nota->palette();
    vermelho.setColor(QPalette::WindowText, QColor(255, 0, 0));
    nota->setPalette(vermelho);
    auto *raiz = new QVBoxLayout(p);
    raiz->addWidget(TituloPagina(textoTitulo, p));
    raiz->addWidget(lista, 1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(exibir);
    baixo->addSpacing(18);
    baixo->addWidget(marcar);
    baixo->addStretch();
    baixo->addWidget(gravar);
    raiz->addLayout(baixo);
    raiz->addWidget(nota);
    return p;
}

// ---------------------------------------------------------------------------
// hooks

void TfrmCadAtividade::MontaQry(bool PreencherCampos)
{
    // The result count is limited only when not searching. Criterion and text apply only while
    // searching.
    ConsultasAtividade::FiltroLista f;
    f.limitar = !Localizando();
    f.filtraChave = FiltraChave(PreencherCampos);
    f.chave = ChaveID;
    if (Localizando()) {
        f.criterio = Criterio();
        f.texto = TextoContem();
    }
    ConsultasAtividade::Lista(QRY, f);
}

void TfrmCadAtividade::RetornaDados()
{
    // Each builder reloads its combo and then reselects the stored id.
    MontaPlanejamentos();
    MontaObjetivos();
    MontaStatus();
}

void TfrmCadAtividade::MontaPlanejamentos()
{
    TConsulta q;
    ConsultasAtividade::PlanosCombo(q);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O PLANEJAMENTO -- "), QStringLiteral("idPlanejamento"),
                      QStringLiteral("nmPlanejamento"), CmbPlanejamento, q);
    // Reselection keeps the chosen planning after the reload, or shows the placeholder when
    // idPlanejamento is 0.
    selecionaChave(CmbPlanejamento, idPlanejamento);
}

void TfrmCadAtividade::MontaObjetivos()
{
    TConsulta q;
    // Every objective, whatever the plan: an objective picked with
    // "Pesquisar um Objetivo..." is always in the list.
    ConsultasAtividade::ObjetivosCombo(q);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), QStringLiteral("idObjetivo"),
                      QStringLiteral("nmObjetivo"), CmbObjetivo, q);
    selecionaChave(CmbObjetivo, idObjetivo);
}

void TfrmCadAtividade::MontaStatus()
{
    TConsulta q;
    ConsultasAtividade::Status(q);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O STATUS -- "), QStringLiteral("idStatusAtividade"),
                      QStringLiteral("nmStatusAtividade"), CmbStatusAtividade, q);
    selecionaChave(CmbStatusAtividade, idStatusAtividade);
}

void TfrmCadAtividade::SetVisible()
{
    AdicionaColuna(QStringLiteral("Atividade"), QStringLiteral("Atividade"), 220);
    AdicionaColuna(QStringLiteral("Planejamento"), QStringLiteral("Planejamento"), 130);
    AdicionaColuna(QStringLiteral("Objetivo"), QStringLiteral("Objetivo"), 130);
    AdicionaColuna(QStringLiteral("Status da Atividade"), QStringLiteral("Status da Atividade"), 120);
    // The registration date column uses the date column type, while the others use the default.
    AdicionaColuna(QStringLiteral("Dt. Registro"), QStringLiteral("Dt. Registro"), 70, TDateColumn);
}

void TfrmCadAtividade::PreencheParametros(TProcedimento &sp)
{
    // Combo values are sent as the selected item's key, not its text.
    auto chave = [](const QComboBox *cbb) { return TGeral::CbbChave(cbb); };
    sp.param(QStringLiteral("nmAtividade"), QMetaType::QString, edtNmAtividade->text())
        .param(QStringLiteral("dsAtividade"), QMetaType::QString, mmoDsAtividade->toPlainText())
        .param(QStringLiteral("dtInicioPrevisto"), QMetaType::QDateTime, edtDtInicioPrevisto->valor())
        .param(QStringLiteral("dtFimPrevisto"), QMetaType::QDateTime, edtDtFimPrevisto->valor())
        .param(QStringLiteral("dtInicioReal"), QMetaType::QDateTime, edtDtInicioReal->valor())
        .param(QStringLiteral("dtFimReal"), QMetaType::QDateTime, edtDtFimReal->valor())
        .param(QStringLiteral("idPlanejamento"), QMetaType::Int, chave(CmbPlanejamento))
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, chave(CmbObjetivo))
        .param(QStringLiteral("idStatusAtividade"), QMetaType::Int, chave(CmbStatusAtividade))
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, Sessao().DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, Sessao().idUsuario);
}

void TfrmCadAtividade::SetFields()
{
    // With no current row, the fields keep whatever they already show.
    if (QryVazia())
        return;
    // ChaveID is set here so that the link pages and progressoGravado work on this row.
    ChaveID = Campo(QStringLiteral("idAtividade")).toInt();
    edtNmAtividade->setText(Campo(QStringLiteral("nmAtividade")).toString().trimmed());
    mmoDsAtividade->setPlainText(Campo(QStringLiteral("dsAtividade")).toString().trimmed());
    idPlanejamento = Campo(QStringLiteral("idPlanejamento")).toInt();
    idObjetivo = Campo(QStringLiteral("idObjetivo")).toInt();
    idStatusAtividade = Campo(QStringLiteral("idStatusAtividade")).toInt();
    edtDtInicioPrevisto->defineValor(Campo(QStringLiteral("dtInicioPrevisto")));
    edtDtFimPrevisto->defineValor(Campo(QStringLiteral("dtFimPrevisto")));
    edtDtInicioReal->defineValor(Campo(QStringLiteral("dtInicioReal")));
    edtDtFimReal->defineValor(Campo(QStringLiteral("dtFimReal")));
    lblUsuarioCadatroEData->setText(
        QStringLiteral("Atualizado por: ") + Campo(QStringLiteral("nmUsuario")).toString().trimmed()
        + QStringLiteral(" | Em: ")
        + Campo(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Called last, after the three ids are read, so each combo selects the row's value.
    RetornaDados();
}

void TfrmCadAtividade::Foco()
{
    edtNmAtividade->setFocus();
    edtNmAtividade->selectAll();
}

// ---------------------------------------------------------------------------
// toolbar

void TfrmCadAtividade::tbtIncluiClick()
{
    // The base handler decides whether inclusion actually started; the reset runs only when Op
    // became insert.
    TfrmCad_SPMestreDetalhe::tbtIncluiClick();
    if (Op == TOperacao::i) {
        lblUsuarioCadatroEData->clear();
        // Zero ids make the rebuilt combos show their placeholders.
        idPlanejamento = idObjetivo = idStatusAtividade = 0;
        RetornaDados();
    }
}

void TfrmCadAtividade::tbtAlteraClick()
{
    TfrmCad_SPMestreDetalhe::tbtAlteraClick();
    if (Op != TOperacao::u)
        return;
    // The four dates stay editable during an update only with the cdAlteraDatas permission.
    const bool datas = Sessao().Permitido(cdAlteraDatas);
    for (TDataEdit *d : {edtDtInicioPrevisto, edtDtFimPrevisto, edtDtInicioReal, edtDtFimReal})
        d->setEnabled(datas);
}

void TfrmCadAtividade::recusa(const QString &mensagem, QWidget *foco)
{
    // Brings the main data page forward so the field that receives focus is visible.
    PGC->setCurrentWidget(tbsDados);
    pgcDados->setCurrentIndex(0);
    Sessao().MSG_OK(mensagem, true);
    foco->setFocus();
}

int TfrmCadAtividade::progressoGravado() const
{
    // Reads the progress stored for ChaveID, giving 0 when the query returns no row.
    TConsulta q;
    ConsultasAtividade::Progresso(q, ChaveID);
    q.abre();
    return q.proximo() ? q.valor(0).toInt() : 0;
}

void TfrmCadAtividade::tbtGravaClick()
{
    if (Op == TOperacao::i || Op == TOperacao::u) {
        // Index 0 is the placeholder, so any index of 0 or less means nothing was chosen.
        if (CmbPlanejamento->currentIndex() <= 0) {
            recusa(QStringLiteral("É obrigatório a escolha de um Planejamento!"), CmbPlanejamento);
            return;
        }
        if (CmbObjetivo->currentIndex() <= 0) {
            recusa(QStringLiteral("É obrigatório a escolha de um Objetivo!"), CmbObjetivo);
            return;
        }
        if (CmbStatusAtividade->currentIndex() <= 0) {
            recusa(QStringLiteral("É obrigatório a escolha de um Status!"), CmbStatusAtividade);
            return;
        }
        // Checks the planned period first, then the real one; the first failing result names the
        // field and message and stops the save.
        for (const auto &r : {RegraDatas::ConferePeriodo({edtDtInicioPrevisto, QStringLiteral("Data Início Previsto")},
                                                         {edtDtFimPrevisto, QStringLiteral("Data Fim Previsto")}),
                              RegraDatas::ConferePeriodo({edtDtInicioReal, QStringLiteral("Data Início Real")},
                                                         {edtDtFimReal, QStringLiteral("Data Fim Real")})})
            if (r) {
                recusa(r.mensagem, r.campo);
                return;
            }
        // Applies only to updates. It compares the newly chosen status with the progress already
        // saved, not with any value on screen.
        if (Op == TOperacao::u && RegraProgresso::SaiDaConclusao(TGeral::CbbChave(CmbStatusAtividade), progressoGravado())) {
            recusa(RegraProgresso::ConcluidaNoCadastro(), CmbStatusAtividade);
            return;
        }
    }
    // Other operations, such as delete, reach the base save without these checks.
    TfrmCad_SPMestreDetalhe::tbtGravaClick();
}

// ---------------------------------------------------------------------------
// pickers

void TfrmCadAtividade::btnPlanejamentoClick()
{
    QVariantMap saida;
    // A result of 1 means a planning was chosen; its id comes back under Coringa.
    if (RegistroJanelas::abreDialogo(QStringLiteral("EscolhePlanejamento"), this, Campos::PosicaoDoSeletor(this), &saida) != 1)
        return;
    idPlanejamento = saida.value(QStringLiteral("Coringa")).toInt();
    MontaPlanejamentos();
    // Objectives are rebuilt too, reselecting idObjetivo.
    MontaObjetivos();
    CmbPlanejamento->setFocus();
}

void TfrmCadAtividade::btnObjetivoClick()
{
    QVariantMap saida;
    if (RegistroJanelas::abreDialogo(QStringLiteral("EscolheObjetivo"), this, Campos::PosicaoDoSeletor(this), &saida) != 1)
        return;
    idObjetivo = saida.value(QStringLiteral("Coringa")).toInt();
    MontaObjetivos();
    CmbObjetivo->setFocus();
}

void TfrmCadAtividade::btnStatusAtividadeClick()
{
    const QVariantMap pos = Campos::PosicaoDoSeletor(this);
    QPointer<TfrmCadStatusAtividade> seletor;
    // Opens the status register as a picker at the selector position. Only an accepted dialog
    // changes the status.
    if (CriaFormSP<TfrmCadStatusAtividade>(seletor, true, false, pos.value(QStringLiteral("esquerda")).toInt(),
                                           pos.value(QStringLiteral("topo")).toInt())
        != QDialog::Accepted)
        return;
    // The picked id is read from the session's Coringa, not from a returned map.
    idStatusAtividade = Sessao().Coringa.toInt();
    MontaStatus();
    CmbStatusAtividade->setFocus();
}

// ---------------------------------------------------------------------------
// detail pages

bool TfrmCadAtividade::chaveValida() const
{
    // A saved activity is required: new or unsaved rows have no ChaveID above 0.
    return !QryVazia() && ChaveID > 0;
}

void TfrmCadAtividade::paginaMostrada()
{
    // Only the tab being shown is loaded, so hidden link pages cost no query.
    QWidget *pagina = pgcDados->currentWidget();
    if (pagina == tbsFiliais)
        MontaAtividadeFilial();
    else if (pagina == tbsIndicadores)
        MontaAtividadeIndicador();
    else if (pagina == tbsUsuarios)
        MontaAtividadeUsuario();
}

void TfrmCadAtividade::MontaAtividadeFilial()
{
    // The list is cleared before the key check, so an unsaved activity shows an empty list rather
    // than stale rows.
    lsvAtividadeFilial->clear();
    if (!chaveValida())
        return;
    TConsulta q;
    ConsultasAtividade::Filiais(q, ChaveID, chbExibirFiliais->isChecked());
    // The tick for each row is taken from query column 2.
    lsvAtividadeFilial->carrega(q, {.marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 2});
}

void TfrmCadAtividade::MontaAtividadeIndicador()
{
    lsvAtividadeIndicador->clear();
    if (!chaveValida())
        return;
    TConsulta q;
    ConsultasAtividade::Indicadores(q, ChaveID, chbExibirIndicadores->isChecked());
    lsvAtividadeIndicador->carrega(q, {.marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 2});
}

void TfrmCadAtividade::MontaAtividadeUsuario()
{
    lsvAtividadeUsuario->clear();
    if (!chaveValida())
        return;
    TConsulta q;
    ConsultasAtividade::UsuariosRegistro(q, ChaveID, chbExibirUsuarios->isChecked());
    lsvAtividadeUsuario->carrega(
        q, {.colunasExtras = {3}, .marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 2});
}

void TfrmCadAtividade::btnGravarFiliaisClick()
{
    if (!chaveValida())
        return;
    // Replaces the stored links with the ticked keys, then reloads so the list shows what was
    // saved.
    SubstituiVinculos(ConsultasAtividade::VinculosFiliais(), ChaveID, lsvAtividadeFilial->chavesMarcadas());
    MontaAtividadeFilial();
}

void TfrmCadAtividade::btnGravarIndicadoresClick()
{
    if (!chaveValida())
        return;
    SubstituiVinculos(ConsultasAtividade::VinculosIndicadores(), ChaveID, lsvAtividadeIndicador->chavesMarcadas());
    MontaAtividadeIndicador();
}

// The ticked users; the responsible is the ticked row the list marks "SIM".
void TfrmCadAtividade::btnGravarUsuariosClick()
{
    if (!chaveValida())
        return;
    // The responsible set is built before the procedures so the inclusion lambda captures it by
    // value.
    QSet<int> responsaveis;
    for (int i = 0; i < lsvAtividadeUsuario->quantidade(); ++i)
        if (lsvAtividadeUsuario->item(i)->text(1).trimmed() == kSim)
            responsaveis.insert(TListaVinculos::chave(lsvAtividadeUsuario->item(i)));
    TVinculos v;
    // :dono is the activity key passed to SubstituiVinculos.
    v.consultaAtuais = QStringLiteral("Select AU.idUsuario From vltAtividadeUsuario AU WITH (NOLOCK) Where AU.idAtividade = :dono");
    v.exclusao = [](int dono, int usuario) {
        TProcedimento d(QStringLiteral("SPDvltAtividadeUsuario"));
        d.param(QStringLiteral("idUsuario"), QMetaType::Int, usuario).param(QStringLiteral("idAtividade"), QMetaType::Int, dono);
        return d;
    };
    v.inclusao = [responsaveis](int dono, int usuario) {
        TProcedimento i(QStringLiteral("SPIvltAtividadeUsuario"));
        // idAtividadeUsuario is an input-output parameter sent null. flResponsavel is true only
        // for users whose row showed SIM when Gravar was clicked.
        i.param(QStringLiteral("idAtividadeUsuario"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idAtividade"), QMetaType::Int, dono)
            .param(QStringLiteral("idUsuario"), QMetaType::Int, usuario)
            .param(QStringLiteral("flResponsavel"), QMetaType::Bool, responsaveis.contains(usuario));
        return i;
    };
    SubstituiVinculos(v, ChaveID, lsvAtividadeUsuario->chavesMarcadas());
    MontaAtividadeUsuario();
}

void TfrmCadAtividade::btnTornarResponsavelClick()
{
    QTreeWidgetItem *item = lsvAtividadeUsuario->currentItem();
    // The current item must also be selected, or the user is warned and nothing runs.
    if (!item || !item->isSelected()) {
        Sessao().MSG_OK(QStringLiteral("Você deve primeiro escolher um usuário para ser o Responsável."), true);
        return;
    }
    // The key check comes after the selection check, so a missing selection always gets the
    // message.
    if (!chaveValida())
        return;
    TProcedimento sp(QStringLiteral("SPUvltAtividadeUsuario_TornarResponsavel"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, ChaveID)
        .param(QStringLiteral("idUsuario"), QMetaType::Int, TListaVinculos::chave(item));
    // The list is reloaded so the new responsible's SIM shows at once.
    sp.executaGravacao();
    MontaAtividadeUsuario();
}
