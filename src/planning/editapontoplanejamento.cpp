/*
 * Builds the dialog that creates or edits one plan point and saves it with a single insert or
 * update procedure. carrega, run from FormShow, reads the point when idPontoPlanejamento is
 * positive and records that read in m_lida. It then fills the type, institutional objective and
 * plan combos and selects the stored keys. tbtSalvarClick validates the combos and refuses a plan
 * change for a point that already has objective ties. It writes inside a transaction, after
 * m_lida.confere checks the write against the recorded read. AbreDialogo and Visualiza open the
 * dialog over another window; Visualiza disables the toolbar, so nothing can be saved.
 */
#include "planning/editapontoplanejamento.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "ui/conflito.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/pecasformulario.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

TfrmEditaPontoPlanejamento::TfrmEditaPontoPlanejamento(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Edita Ponto de Planejamento"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    montaTela();
    resize(620, 480);
}

void TfrmEditaPontoPlanejamento::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    ToolBar1 = BarraSalvarCancelar(this, tbtSalvar, tbtCancelar);
    raiz->addWidget(ToolBar1);

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    tbsPonto = new QWidget;
    tbsPonto->setObjectName(QStringLiteral("tbsPonto"));
    pgc->addTab(tbsPonto, QStringLiteral("Ponto Planejamento"));
    raiz->addWidget(pgc, 1);
    QWidget *p = tbsPonto;

    edtDsPontoPlanejamento = new QLineEdit(p);
    edtDsPontoPlanejamento->setObjectName(QStringLiteral("edtDsPontoPlanejamento"));
    // The description is limited to 250 characters.
    edtDsPontoPlanejamento->setMaxLength(250);
    mmoDsJustificativa = new QPlainTextEdit(p);
    mmoDsJustificativa->setObjectName(QStringLiteral("mmoDsJustificativa"));
    mmoDsEspecificidade = new QPlainTextEdit(p);
    mmoDsEspecificidade->setObjectName(QStringLiteral("mmoDsEspecificidade"));
    for (QPlainTextEdit *m : {mmoDsJustificativa, mmoDsEspecificidade}) {
        m->setTabChangesFocus(true);
        m->setMinimumHeight(70);
    }
    CmbTipoPlanejamento = new QComboBox(p);
    CmbTipoPlanejamento->setObjectName(QStringLiteral("CmbTipoPlanejamento"));
    CmbObjetivo = new QComboBox(p);
    CmbObjetivo->setObjectName(QStringLiteral("CmbObjetivo"));
    CmbPlanejamento = new QComboBox(p);
    CmbPlanejamento->setObjectName(QStringLiteral("CmbPlanejamento"));
    for (QComboBox *c : {CmbTipoPlanejamento, CmbObjetivo, CmbPlanejamento}) {
        c->setMaxVisibleItems(20);
        c->setMinimumContentsLength(30);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    chbFlAprovado = new QCheckBox(QStringLiteral("Aprovado"), p);
    chbFlAprovado->setObjectName(QStringLiteral("chbFlAprovado"));
    // This label shows who last updated the point and when; carrega fills it only for an existing
    // point.
    lblUsuarioCadatroEData = RotuloDoCadastro(p);

    auto *pagina = new QVBoxLayout(p);
    pagina->setContentsMargins(10, 10, 10, 8);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(Rotulo(QStringLiteral("Ponto"), edtDsPontoPlanejamento, p), edtDsPontoPlanejamento);
    form->addRow(Rotulo(QStringLiteral("Justificativa"), mmoDsJustificativa, p), mmoDsJustificativa);
    form->addRow(Rotulo(QStringLiteral("Especificidade"), mmoDsEspecificidade, p), mmoDsEspecificidade);
    form->addRow(Rotulo(QStringLiteral("Tipo"), CmbTipoPlanejamento, p), CmbTipoPlanejamento);
    form->addRow(Rotulo(QStringLiteral("Objetivo Institucional"), CmbObjetivo, p), CmbObjetivo);
    form->addRow(Rotulo(QStringLiteral("Planejamento"), CmbPlanejamento, p), CmbPlanejamento);
    // The approval box sits in the field column with no label.
    form->addRow(QString(), chbFlAprovado);
    pagina->addLayout(form, 1);
    pagina->addWidget(lblUsuarioCadatroEData);

    QWidget::setTabOrder(edtDsPontoPlanejamento, mmoDsJustificativa);
    QWidget::setTabOrder(mmoDsJustificativa, mmoDsEspecificidade);
    QWidget::setTabOrder(mmoDsEspecificidade, CmbTipoPlanejamento);
    QWidget::setTabOrder(CmbTipoPlanejamento, CmbObjetivo);
    QWidget::setTabOrder(CmbObjetivo, CmbPlanejamento);
    QWidget::setTabOrder(CmbPlanejamento, chbFlAprovado);

    // Only saving runs through protegido; cancel just closes the dialog as rejected.
    connect(tbtSalvar, &QAction::triggered, this, [this] { protegido([this] { tbtSalvarClick(); }); });
    connect(tbtCancelar, &QAction::triggered, this, [this] { fechaJanela(QDialog::Rejected); });
}

void TfrmEditaPontoPlanejamento::FormShow()
{
    carrega();
}

void TfrmEditaPontoPlanejamento::carrega()
{
    TGeral &s = Sessao();
    // The tab, the update label and the recorded read are reset first, so a reload after a
    // conflict starts clean.
    pgc->setCurrentIndex(0);
    lblUsuarioCadatroEData->clear();
    m_lida.esquece();
    if (idPontoPlanejamento > 0) {
        // The read is recorded for m_lida.confere to check when saving. The fields are filled only
        // when guardada() reports the record and the select returns a row; otherwise the
        // deleted-record notice is shown.
        m_lida.guarda(QStringLiteral("vltPontoPlanejamento"),
                      {{QStringLiteral("idPontoPlanejamento"), idPontoPlanejamento}});
        // A point whose registering user is gone still opens (and keeps its texts on saving).
        TConsulta q;
        q.add(QStringLiteral("Select PP.*, U.nmUsuario From vltPontoPlanejamento PP WITH (NOLOCK)"))
            .add(QStringLiteral("Left Join vwUsuario U WITH (NOLOCK) On U.idUsuario = PP.idUsuarioRegistro"))
            .add(QStringLiteral("Where PP.idPontoPlanejamento = :idPontoPlanejamento"))
            .bind(QStringLiteral("idPontoPlanejamento"), idPontoPlanejamento);
        q.abre();
        if (m_lida.guardada() && q.proximo()) {
            edtDsPontoPlanejamento->setText(q.valor(QStringLiteral("dsPontoPlanejamento")).toString());
            mmoDsJustificativa->setPlainText(q.valor(QStringLiteral("dsJustificativa")).toString());
            mmoDsEspecificidade->setPlainText(q.valor(QStringLiteral("dsEspecificidade")).toString());
            // The keys are kept in members so the combos filled below can select them.
            idTipoPlanejamento = q.valor(QStringLiteral("idTipoPlanejamento")).toInt();
            idObjetivo = q.valor(QStringLiteral("idObjetivo")).toInt();
            idPlanejamento = q.valor(QStringLiteral("idPlanejamento")).toInt();
            chbFlAprovado->setChecked(q.valor(QStringLiteral("flAprovado")).toBool());
            // The update time is shown as dd/MM/yyyy HH:mm:ss, after the user's trimmed name.
            lblUsuarioCadatroEData->setText(
                QStringLiteral("Atualizado por: ") + q.valor(QStringLiteral("nmUsuario")).toString().trimmed()
                + QStringLiteral(" | Em: ")
                + q.valor(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        } else {
            AvisaRegistroExcluido();
        }
    }
    // A new point in an action plan starts with type key 6; an existing point keeps its stored
    // type.
    if (flPlanoAcao && idPontoPlanejamento <= 0)
        idTipoPlanejamento = 6;

    // Keys below 1 leave the combo as it is. A key missing from the list falls back to the
    // placeholder when the lookup gives a negative index.
    auto selecionaChave = [](QComboBox *cbb, int chave) {
        if (chave >= 1)
            cbb->setCurrentIndex(qMax(0, TGeral::CbbIndiceDoObjeto(cbb, chave)));
    };
    TConsulta q;
    q.sql(QStringLiteral("Select idTipoPlanejamento, nmTipoPlanejamento From vltTipoPlanejamento WITH (NOLOCK) "
                         "Order By nmTipoPlanejamento"));
    s.MontaCbb(QStringLiteral(" -- SELECIONE O TIPO -- "), QStringLiteral("idTipoPlanejamento"),
               QStringLiteral("nmTipoPlanejamento"), CmbTipoPlanejamento, q);
    selecionaChave(CmbTipoPlanejamento, idTipoPlanejamento);
    q.sql(QStringLiteral("Select idObjetivo, nmObjetivo From vltObjetivo WITH (NOLOCK) Where idTipoObjetivo = 1 "
                         "Order By nmObjetivo"));
    s.MontaCbb(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), QStringLiteral("idObjetivo"), QStringLiteral("nmObjetivo"),
               CmbObjetivo, q);
    selecionaChave(CmbObjetivo, idObjetivo);
    q.sql(QStringLiteral("Select idPlanejamento, nmPlanejamento From vltPlanejamento WITH (NOLOCK) "
                         "Order By nmPlanejamento"));
    s.MontaCbb(QStringLiteral(" -- SELECIONE O PLANEJAMENTO -- "), QStringLiteral("idPlanejamento"),
               QStringLiteral("nmPlanejamento"), CmbPlanejamento, q);
    selecionaChave(CmbPlanejamento, idPlanejamento);
    // Choosing the plan needs the cdEscolherPlanejamento permission; without it the combo stays on
    // the loaded plan.
    CmbPlanejamento->setEnabled(s.Permitido(cdEscolherPlanejamento));
    edtDsPontoPlanejamento->setFocus();
}

void TfrmEditaPontoPlanejamento::recusa(const QString &mensagem, QWidget *foco)
{
    // The message is shown as an error, then the first tab is shown and focus moves. foco is
    // dereferenced, so every caller passes a control.
    Sessao().MSG_OK(mensagem, true);
    pgc->setCurrentIndex(0);
    foco->setFocus();
}

void TfrmEditaPontoPlanejamento::tbtSalvarClick()
{
    TGeral &s = Sessao();
    // The checks run in this order: plan, plan-change ties, type, objective.
    if (CmbPlanejamento->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Planejamento!"), CmbPlanejamento);
        return;
    }
    const int plano = TGeral::CbbChave(CmbPlanejamento);
    // Only an existing point whose chosen plan differs from idPlanejamentoOriginal is checked.
    // With one or more rows in vltPontoObjetivo the change is refused, so a tied point stays in
    // its plan.
    if (plano != idPlanejamentoOriginal && idPontoPlanejamento > 0) {
        const int ligados = s.Volte(QStringLiteral("Select Count(*) Qtd From vltPontoObjetivo WITH (NOLOCK) "
                                                   "Where idPontoPlanejamento = :idPontoPlanejamento"),
                                    QStringLiteral("Qtd"), 0,
                                    {{QStringLiteral("idPontoPlanejamento"), idPontoPlanejamento}})
                                .toInt();
        if (ligados > 0) {
            recusa(QStringLiteral("Não é possível alterar o planejamento. Este ponto de planejamento já possui "
                                  "objetivo(s) associado(s)!"),
                   CmbPlanejamento);
            return;
        }
    }
    if (CmbTipoPlanejamento->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Tipo!"), CmbTipoPlanejamento);
        return;
    }
    if (CmbObjetivo->currentIndex() <= 0) {
        recusa(QStringLiteral("É obrigatório a escolha de um Objetivo!"), CmbObjetivo);
        return;
    }
    // The chosen plan is stored before the write.
    idPlanejamento = plano;
    const bool novo = idPontoPlanejamento < 1;
    // A key below 1 means a new point, saved with the insert procedure and the key as an in/out
    // null. Otherwise the update procedure is used with the key as input. dtRegistro takes the
    // server's time, not the local clock.
    TProcedimento sp(novo ? QStringLiteral("SPIvltPontoPlanejamento") : QStringLiteral("SPUvltPontoPlanejamento"));
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, novo ? QVariant() : QVariant(idPontoPlanejamento),
             novo ? TProcedimento::EntradaSaida : TProcedimento::Entrada)
        .param(QStringLiteral("dsPontoPlanejamento"), QMetaType::QString, edtDsPontoPlanejamento->text())
        .param(QStringLiteral("dsJustificativa"), QMetaType::QString, mmoDsJustificativa->toPlainText())
        .param(QStringLiteral("dsEspecificidade"), QMetaType::QString, mmoDsEspecificidade->toPlainText())
        .param(QStringLiteral("idTipoPlanejamento"), QMetaType::Int, TGeral::CbbChave(CmbTipoPlanejamento))
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, TGeral::CbbChave(CmbObjetivo))
        .param(QStringLiteral("idPlanejamento"), QMetaType::Int, plano)
        .param(QStringLiteral("flAprovado"), QMetaType::Bool, chbFlAprovado->isChecked())
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario);
    try {
        TTransacao transacao;
        // confere runs inside the transaction before the write. An ErroConflito from it or from
        // the write skips confirma; if AvisaConflito returns true, the form reloads from the
        // database. Any other exception passes on to the caller.
        m_lida.confere(sp);
        sp.executaGravacao();
        transacao.confirma();
    } catch (const ErroConflito &c) {
        if (AvisaConflito(c))
            carrega();
        return;
    }
    // The new key is read from the in/out parameter only after the commit.
    if (novo)
        idPontoPlanejamento = sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
    fechaJanela(QDialog::Accepted);
}

// Opens the point read-only: the key plus somenteLeitura, which disables the whole toolbar. The
// output map is ignored.
int TfrmEditaPontoPlanejamento::Visualiza(QWidget *sobre, int idPontoPlanejamento)
{
    QVariantMap saida;
    return AbreDialogo(sobre,
                       {{QStringLiteral("idPontoPlanejamento"), idPontoPlanejamento},
                        {QStringLiteral("somenteLeitura"), true}},
                       saida);
}

int TfrmEditaPontoPlanejamento::AbreDialogo(QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida)
{
    // The dialog is parented to sobre and centred over it.
    auto *d = new TfrmEditaPontoPlanejamento(sobre);
    d->idPontoPlanejamento = entrada.value(QStringLiteral("idPontoPlanejamento")).toInt();
    d->ToolBar1->setEnabled(!entrada.value(QStringLiteral("somenteLeitura")).toBool());
    d->centraliza(sobre);
    // chave starts as the passed key, and the finished handler copies the dialog's key into it. A
    // point created in the dialog therefore reaches saida with its new key, while a cancelled new
    // point, passed as 0, gives back 0.
    int chave = d->idPontoPlanejamento;
    QObject::connect(d, &QDialog::finished, d, [&chave, d] { chave = d->idPontoPlanejamento; });
    // The dialog's result code is returned after saida is filled.
    const int resultado = Fabrica::mostraModal(d);
    saida.insert(QStringLiteral("idPontoPlanejamento"), chave);
    return resultado;
}
