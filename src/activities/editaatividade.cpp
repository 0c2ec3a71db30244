/*
 * Edits one activity in a modal dialog: Abre seeds the ids, and carrega fills every tab from the
 * database through the Monta* methods. Those reloads run inside a TCarregando guard, so the combo
 * change handlers do not cascade while lists are rebuilt. Choosing an objective or a superior
 * activity drives the objective chain, the objective's points, the superior list and the proposed
 * code, in that order. The users, check list and relation tabs keep their changes in their lists
 * for a new activity. For a saved one, several of their buttons call stored procedures at once and
 * then reload the list from the database.
 */
#include "activities/editaatividade.h"

#include "activities/cadindicador.h"
#include "activities/campos.h"
#include "activities/consultasatividade.h"
#include "activities/statusatividade.h"
#include "data/consulta.h"
#include "data/dialeto.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "data/vinculos.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/listavinculos.h"
#include "ui/pecasformulario.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Item data role in cbbAtividadeSuperior holding each superior's code text, which codigoProposto
// reads without a query. It is one past Qt::UserRole because addItem(text, id) already stores the
// id in Qt::UserRole.
constexpr int PapelCodigo = Qt::UserRole + 1;
// Text in column 1 of the users list that marks the responsible user. It is compared with the
// query's column and read again by gravaUsuarios.
const QString kSim = QStringLiteral("SIM");

// Marks a programmatic reload, so the change handlers of the lists stay quiet.
class TCarregando {
public:
    // Keeps the flag's previous value and restores that value, not false, on destruction. Nested
    // guards therefore work: carrega's guard keeps the flag true while MontaObjetivo's inner guard
    // ends.
    explicit TCarregando(bool &flag) : m_flag(flag), m_antes(flag) { m_flag = true; }
    ~TCarregando() { m_flag = m_antes; }

private:
    bool &m_flag;
    bool m_antes;
};

QString dataOuVazio(const QVariant &v)
{
    // A null value gives an empty string; any other value is formatted as a day/month/year date.
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmEditaAtividade::TfrmEditaAtividade(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Edita Atividade"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    // The widgets must exist before conecta wires their signals.
    montaTela();
    conecta();
    resize(820, 700);
}

int TfrmEditaAtividade::Abre(QWidget *sobre, const QVariantMap &entrada, QVariantMap &saida)
{
    TfrmEditaAtividade janela;
    // A missing key yields an invalid QVariant, so toInt gives 0; idAtividade 0 makes the dialog
    // treat the activity as new.
    janela.idAtividade = entrada.value(QStringLiteral("idAtividade")).toInt();
    janela.idPlanejamento = entrada.value(QStringLiteral("idPlanejamento")).toInt();
    janela.idPlanejamentoObjetivo = entrada.value(QStringLiteral("idPlanejamentoObjetivo")).toInt();
    janela.idObjetivo = entrada.value(QStringLiteral("idObjetivo")).toInt();
    janela.idAtividadeSuperior = entrada.value(QStringLiteral("idAtividadeSuperior")).toInt();
    janela.idUsuarioGestor = entrada.value(QStringLiteral("idUsuarioGestor")).toInt();
    janela.edtNmPlanejamento->setText(entrada.value(QStringLiteral("nmPlanejamento")).toString());
    janela.centraliza(sobre);
    const int resultado = janela.exec();
    // saida always receives idAtividade, whatever the result. The return is 1 when the dialog was
    // accepted and 2 for any other outcome.
    saida.insert(QStringLiteral("idAtividade"), janela.idAtividade);
    return resultado == QDialog::Accepted ? 1 : 2;
}

void TfrmEditaAtividade::conecta()
{
    // Turns a member function pointer into a slot that calls the member through protegido, the
    // same wrapper the inline lambdas use.
    auto prot = [this](void (TfrmEditaAtividade::*metodo)()) {
        return [this, metodo] { protegido([this, metodo] { (this->*metodo)(); }); };
    };
    connect(tbtSalvar, &QAction::triggered, this, prot(&TfrmEditaAtividade::tbtSalvarClick));
    connect(tbtCancelar, &QAction::triggered, this, [this] { fechaJanela(QDialog::Rejected); });
    // MontaObjetivo clears and refills this combo, which emits currentIndexChanged; the
    // m_carregando check keeps those programmatic changes from running the cascade.
    connect(CmbObjetivo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            protegido([this] { CmbObjetivoChange(); });
    });
    connect(cbbAtividadeSuperior, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            protegido([this] { cbbAtividadeSuperiorChange(); });
    });
    connect(edtNrProgresso, &QSpinBox::editingFinished, this, prot(&TfrmEditaAtividade::edtNrProgressoExit));
    connect(btnObjetivo, &QToolButton::clicked, this, prot(&TfrmEditaAtividade::btnObjetivoClick));
    connect(btnStatusAtividade, &QToolButton::clicked, this, prot(&TfrmEditaAtividade::btnStatusAtividadeClick));
    connect(lsvPontoObjetivo, &QTreeWidget::itemDoubleClicked, this, prot(&TfrmEditaAtividade::lsvPontoObjetivoDblClick));

    connect(chbExibirFiliais, &QCheckBox::toggled, this, prot(&TfrmEditaAtividade::MontaAtividadeFilial));
    // The clicked state is passed straight to marcaTodos, so checking marks every row and
    // unchecking clears them.
    connect(chbMarcarFiliais, &QCheckBox::clicked, lsvAtividadeFilial, &TListaVinculos::marcaTodos);
    connect(chbExibirIndicadores, &QCheckBox::toggled, this, prot(&TfrmEditaAtividade::MontaAtividadeIndicador));
    connect(chbMarcarIndicadores, &QCheckBox::clicked, lsvAtividadeIndicador, &TListaVinculos::marcaTodos);
    connect(btnIndicadores, &QToolButton::clicked, this, prot(&TfrmEditaAtividade::btnIndicadoresClick));

    connect(lsvUsuariosPendentes, &QTreeWidget::itemDoubleClicked, this,
            prot(&TfrmEditaAtividade::lsvUsuariosPendentesDblClick));
    connect(lsvAtividadeUsuario, &QTreeWidget::itemDoubleClicked, this,
            prot(&TfrmEditaAtividade::lsvAtividadeUsuarioDblClick));
    connect(btnTornarResponsavel, &QPushButton::clicked, this, prot(&TfrmEditaAtividade::btnTornarResponsavelClick));
    connect(btnFiltra, &QToolButton::clicked, this, prot(&TfrmEditaAtividade::btnFiltraClick));
    connect(btnLimpaFiltro, &QToolButton::clicked, this, prot(&TfrmEditaAtividade::btnLimpaFiltroClick));
    connect(edtFiltro, &QLineEdit::returnPressed, this, prot(&TfrmEditaAtividade::btnFiltraClick));

    connect(btnAdicionarItem, &QPushButton::clicked, this, prot(&TfrmEditaAtividade::btnAdicionarItemClick));
    connect(btnRemoverItem, &QPushButton::clicked, this, prot(&TfrmEditaAtividade::btnRemoverItemClick));

    // Plan, then objective, then activity: each combo change rebuilds only the next combo in the
    // relation tab.
    connect(CmbPlanejamento, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            protegido([this] { MontaObjetivoDepartamental(); });
    });
    connect(cmbObjetivoDepartamental, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            protegido([this] { MontaAtividadesParaRelacao(); });
    });
    connect(btnAdicionarRelacao, &QPushButton::clicked, this, prot(&TfrmEditaAtividade::btnAdicionarRelacaoClick));
    connect(btnRemoverRelacao, &QPushButton::clicked, this, prot(&TfrmEditaAtividade::btnRemoverRelacaoClick));
    connect(chbMarcarRelacionadas, &QCheckBox::clicked, lsvAtividadesRelacionadas, &TListaVinculos::marcaTodos);

    connect(pgcAtividade, &QTabWidget::currentChanged, this, [this] {
        // Clearing the filter does not reload the pending users, because only Enter and the filter
        // buttons do that.
        if (pgcAtividade->currentWidget() == tbsUsuarios)
            edtFiltro->clear();
        // Every plan of the database: read when the tab is first shown.
        if (pgcAtividade->currentWidget() == tbsRelacionadas && !m_planosCarregados)
            protegido([this] { MontaMontaPlanejamento(); });
    });
}

// ---------------------------------------------------------------------------
// opening

void TfrmEditaAtividade::FormShow()
{
    // Each show reloads the whole form from the current ids.
    carrega();
}

void TfrmEditaAtividade::carrega()
{
    TCarregando carregando(m_carregando);
    // Drops whatever m_lida kept from a previous load before leAtividade stores the record again.
    m_lida.esquece();
    // When the dialog was opened for a fixed plan objective, the objective can no longer be
    // changed.
    CmbObjetivo->setEnabled(idPlanejamentoObjetivo < 1);
    btnObjetivo->setEnabled(idPlanejamentoObjetivo < 1);
    pgcAtividade->setCurrentIndex(0);
    lblUsuarioCadatroEData->clear();
    if (idAtividade > 0)
        leAtividade();
    // Must follow leAtividade, which overwrites idObjetivo and idAtividadeSuperior. A new activity
    // records 0 for both, so codigoProposto never keeps a code for it.
    m_objetivoGravado = idAtividade > 0 ? idObjetivo : 0;
    m_superiorGravado = idAtividade > 0 ? idAtividadeSuperior : 0;

    MontaStatusAtividade();
    // MontaObjetivo comes before MontaAtividadeSuperior, which filters by the chosen objective,
    // and before MontaPontosObjetivo, which reads the idObjetivo that MontaObjetivo may set.
    MontaObjetivo();
    MontaAtividadeFilial();
    MontaAtividadeIndicador();
    edtFiltro->clear();
    MontaAtividadeUsuarioPendentes();
    MontaAtividadeUsuarioDefinidos();
    MontaAtividadeSuperior();
    edtNmAtividade->setFocus();
    MontaPontosObjetivo();
    MontaCheckListAtividade();
    MontaAtividadesRelacionadas();

    if (idAtividade < 1) {
        // A new activity gets its code proposed once the objective and superior combos are filled.
        atualizaCodigo();
        if (idUsuarioGestor > 0) {
            TConsulta q;
            ConsultasAtividade::Usuario(q, idUsuarioGestor);
            q.abre();
            // If the manager is not found or is already listed, nothing changes. Otherwise every
            // other row's responsible mark is cleared and the manager is added as responsible.
            if (q.proximo() && !lsvAtividadeUsuario->itemDaChave(idUsuarioGestor)) {
                for (int i = 0; i < lsvAtividadeUsuario->quantidade(); ++i)
                    lsvAtividadeUsuario->item(i)->setText(1, QString());
                lsvAtividadeUsuario->adiciona(idUsuarioGestor, q.valor(0).toString().trimmed(), {kSim});
                idUsuarioResponsavel = idUsuarioGestor;
            }
        }
    }
}

void TfrmEditaAtividade::leAtividade()
{
    // The record is stored in m_lida and queried. If either step finds nothing, ErroVelto is
    // thrown and the form keeps no new values.
    const bool existe = m_lida.guarda(QStringLiteral("vltAtividade"), {{QStringLiteral("idAtividade"), idAtividade}});
    TConsulta q;
    ConsultasAtividade::LeAtividade(q, idAtividade);
    q.abre();
    if (!existe || !q.proximo())
        throw ErroVelto(QStringLiteral("A atividade %1 não foi encontrada. Ela pode ter sido excluída por outro usuário.")
                            .arg(idAtividade));
    // Kept so codigoProposto can give back the saved code while the activity stays under the same
    // objective and superior.
    CodigoAtividadeCopia = q.valor(QStringLiteral("cdAtividade")).toString().trimmed();
    edtCdAtividade->setText(CodigoAtividadeCopia);
    edtNmAtividade->setText(q.valor(QStringLiteral("nmAtividade")).toString().trimmed());
    mmoDsAtividade->setPlainText(q.valor(QStringLiteral("dsAtividade")).toString().trimmed());
    idStatusAtividade = q.valor(QStringLiteral("idStatusAtividade")).toInt();
    idObjetivo = q.valor(QStringLiteral("idObjetivo")).toInt();
    // The plan, objective and superior read here replace those passed to Abre.
    idPlanejamento = q.valor(QStringLiteral("idPlanejamento")).toInt();
    idAtividadeSuperior = q.valor(QStringLiteral("idAtividadeSuperior")).toInt();
    edtDtInicioPrevisto->defineValor(q.valor(QStringLiteral("dtInicioPrevisto")));
    edtDtFimPrevisto->defineValor(q.valor(QStringLiteral("dtFimPrevisto")));
    edtDtInicioReal->defineValor(q.valor(QStringLiteral("dtInicioReal")));
    edtDtFimReal->defineValor(q.valor(QStringLiteral("dtFimReal")));
    edtNrProgresso->setValue(q.valor(QStringLiteral("nrProgresso")).toInt());
    lblUsuarioCadatroEData->setText(
        QStringLiteral("Atualizado por: ") + q.valor(QStringLiteral("nmUsuario")).toString().trimmed()
        + QStringLiteral(" | Em: ")
        + q.valor(QStringLiteral("dtRegistro")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    q.fecha();
    // Runs after the code field is set, since the rule counts the code's levels.
    regraProgresso();
    // The four date fields are editable only when the session grants this numbered right.
    const bool datas = Sessao().Permitido(103027023);
    for (TDataEdit *d : {edtDtInicioPrevisto, edtDtFimPrevisto, edtDtInicioReal, edtDtFimReal})
        d->setEnabled(datas);
}

void TfrmEditaAtividade::MontaStatusAtividade()
{
    TCarregando carregando(m_carregando);
    TConsulta q;
    ConsultasAtividade::Status(q);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O STATUS -- "), QStringLiteral("idStatusAtividade"),
                      QStringLiteral("nmStatusAtividade"), CmbStatusAtividade, q);
    if (idStatusAtividade >= 1)
        CmbStatusAtividade->setCurrentIndex(qMax(0, TGeral::CbbIndiceDoObjeto(CmbStatusAtividade, idStatusAtividade)));
}

void TfrmEditaAtividade::MontaObjetivo()
{
    TCarregando carregando(m_carregando);
    TConsulta q;
    // Each row is also kept in m_objetivos, so valorDaLinhaDoObjetivo can read a column without
    // querying again.
    ConsultasAtividade::ObjetivosDoPlano(q, idPlanejamento, idPlanejamentoObjetivo);
    q.abre();
    m_objetivos.clear();
    CmbObjetivo->clear();
    CmbObjetivo->addItem(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), 0);
    while (q.proximo()) {
        QVariantMap linha;
        for (const char *c : {"idObjetivo", "nmObjetivo", "idDepartamento", "idResponsavel", "nmDepartamento", "cdObjetivo"})
            linha.insert(QLatin1String(c), q.valor(QLatin1String(c)));
        m_objetivos << linha;
        CmbObjetivo->addItem(linha.value(QStringLiteral("cdObjetivo")).toString().trimmed() + u'-'
                                 + linha.value(QStringLiteral("nmObjetivo")).toString().trimmed(),
                             linha.value(QStringLiteral("idObjetivo")).toInt());
        // With a fixed plan objective, idObjetivo becomes the id of the last row read; when the
        // query returns that one objective, it is the one selected.
        if (idPlanejamentoObjetivo > 0)
            idObjetivo = linha.value(QStringLiteral("idObjetivo")).toInt();
    }
    q.fecha();
    // Index 0 is the placeholder, so only a real match selects an objective and refreshes the
    // chain above it. Otherwise the institutional and intermediate fields keep their text.
    const int indice = idObjetivo >= 1 ? TGeral::CbbIndiceDoObjeto(CmbObjetivo, idObjetivo) : -1;
    if (indice > 0) {
        CmbObjetivo->setCurrentIndex(indice);
        MontaObjetivosSuperiores();
    } else {
        CmbObjetivo->setCurrentIndex(0);
    }
}

void TfrmEditaAtividade::MontaObjetivosSuperiores()
{
    TConsulta q;
    ConsultasAtividade::ObjetivosSuperiores(q, idObjetivo);
    q.abre();
    // Only the first row is read: column 0 fills the institutional field and column 1 the
    // intermediate one. Both are cleared when there is no row.
    const bool achou = q.proximo();
    edtNmObjetivoInstitucional->setText(achou ? q.valor(0).toString().trimmed() : QString());
    edtNmObjetivoIntermediario->setText(achou ? q.valor(1).toString().trimmed() : QString());
}

void TfrmEditaAtividade::MontaAtividadeSuperior()
{
    TCarregando carregando(m_carregando);
    // A saved activity cannot hang below itself or one of its own sub-activities.
    QSet<int> abaixo;
    // A breadth-first walk from this activity over the plan's parent links. Each row maps column 1
    // (parent) to column 0 (child). For example, if 5 has children 7 and 8 and 7 has child 9,
    // abaixo becomes {5,7,8,9}, and none of those is offered as superior. The contains check stops
    // the walk from looping if the links ever form a cycle.
    if (idAtividade > 0) {
        TConsulta h;
        ConsultasAtividade::HierarquiaDoPlano(h, idPlanejamento);
        h.abre();
        QMultiHash<int, int> filhas;
        while (h.proximo())
            filhas.insert(h.valor(1).toInt(), h.valor(0).toInt());
        h.fecha();
        QList<int> fila{idAtividade};
        abaixo.insert(idAtividade);
        while (!fila.isEmpty()) {
            const int pai = fila.takeFirst();
            // QMultiHash keeps the values of one key together, so iterating from constFind while
            // the key matches visits every child of pai.
            for (auto it = filhas.constFind(pai); it != filhas.cend() && it.key() == pai; ++it)
                if (!abaixo.contains(it.value())) {
                    abaixo.insert(it.value());
                    fila << it.value();
                }
        }
    }
    TConsulta q;
    // Only activities of the objective currently in the combo are offered, so this must run after
    // the objective combo is set.
    ConsultasAtividade::AtividadesSuperiores(q, idPlanejamento, objetivoEscolhido());
    q.abre();
    cbbAtividadeSuperior->clear();
    cbbAtividadeSuperior->addItem(QStringLiteral(" -- SEM ATIVIDADE SUPERIOR -- "), 0);
    while (q.proximo()) {
        const int id = q.valor(0).toInt();
        if (abaixo.contains(id))
            continue;
        const QString codigo = q.valor(2).toString().trimmed();
        cbbAtividadeSuperior->addItem(codigo + u'-' + q.valor(1).toString().trimmed(), id);
        cbbAtividadeSuperior->setItemData(cbbAtividadeSuperior->count() - 1, codigo, PapelCodigo);
    }
    q.fecha();
    // The stored superior is selected again; if it is no longer offered, the placeholder is shown.
    cbbAtividadeSuperior->setCurrentIndex(
        idAtividadeSuperior > 0 ? qMax(0, TGeral::CbbIndiceDoObjeto(cbbAtividadeSuperior, idAtividadeSuperior)) : 0);
}

void TfrmEditaAtividade::MontaPontosObjetivo()
{
    lsvPontoObjetivo->clear();
    TConsulta q;
    ConsultasAtividade::PontosDoObjetivo(q, idObjetivo);
    q.abre();
    while (q.proximo()) {
        const QString tipo = q.valor(1).toString().trimmed();
        // Columns 0, 1 and 3 are shown, and column 2 is the key later passed to the point dialog.
        // Rows are colored by their type when CorDoTipoPonto gives a valid color.
        auto *item = new QTreeWidgetItem(lsvPontoObjetivo, {q.valor(0).toString().trimmed(), tipo,
                                                            q.valor(3).toString().trimmed()});
        item->setData(0, TListaVinculos::PapelChave, q.valor(2).toInt());
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        const QColor cor = CorDoTipoPonto(tipo);
        if (cor.isValid())
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, cor);
    }
}

void TfrmEditaAtividade::MontaAtividadeFilial()
{
    TConsulta q;
    // For a new activity idAtividade is 0; the check box is passed to the query together with the
    // activity.
    ConsultasAtividade::Filiais(q, idAtividade, chbExibirFiliais->isChecked());
    lsvAtividadeFilial->carrega(q, {.marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 2});
}

void TfrmEditaAtividade::MontaAtividadeIndicador()
{
    TConsulta q;
    ConsultasAtividade::Indicadores(q, idAtividade, chbExibirIndicadores->isChecked());
    // Built the same way as the branch list, with the marks taken from column 2.
    lsvAtividadeIndicador->carrega(q, {.marca = TListaVinculos::Marca::PelaColuna, .colunaMarca = 2});
}

void TfrmEditaAtividade::MontaAtividadeUsuarioPendentes()
{
    TConsulta q;
    const QString texto = edtFiltro->text();
    // An empty filter is passed as a null string. Otherwise TDialeto::contem builds the text the
    // query matches against.
    ConsultasAtividade::UsuariosPendentes(q, texto.isEmpty() ? QString() : TDialeto::contem(texto));
    lsvUsuariosPendentes->carrega(q, {.marca = TListaVinculos::Marca::Nenhum});
}

void TfrmEditaAtividade::MontaAtividadeUsuarioDefinidos()
{
    lsvAtividadeUsuario->clear();
    // The responsible is reset and then set from any row whose column 2 reads SIM; if several rows
    // do, the last one wins. Column 3 equal to 1 appends " (inativo)" to the name.
    idUsuarioResponsavel = 0;
    TConsulta q;
    ConsultasAtividade::UsuariosDefinidos(q, idAtividade);
    q.abre();
    while (q.proximo()) {
        QString nome = q.valor(1).toString().trimmed();
        if (q.valor(3).toInt() == 1)
            nome += QStringLiteral(" (inativo)");
        const QString responsavel = q.valor(2).toString().trimmed();
        lsvAtividadeUsuario->adiciona(q.valor(0).toInt(), nome, {responsavel});
        if (responsavel == kSim)
            idUsuarioResponsavel = q.valor(0).toInt();
    }
}

void TfrmEditaAtividade::MontaCheckListAtividade()
{
    TConsulta q;
    ConsultasAtividade::CheckList(q, idAtividade);
    lvCheckList->carrega(q, {.marca = TListaVinculos::Marca::Nenhum});
}

void TfrmEditaAtividade::MontaMontaPlanejamento()
{
    TCarregando carregando(m_carregando);
    TConsulta q;
    ConsultasAtividade::Planejamentos(q);
    Sessao().MontaCbb(QStringLiteral(" -- SELECIONE O PLANEJAMENTO -- "), QStringLiteral("idPlanejamento"),
                      QStringLiteral("nmPlanejamento"), CmbPlanejamento, q);
    // The tab handler reads the plans only once per dialog, because of this flag.
    m_planosCarregados = true;
}

void TfrmEditaAtividade::MontaObjetivoDepartamental()
{
    TCarregando carregando(m_carregando);
    TConsulta q;
    // With only the placeholder chosen, the query gets plan 0.
    ConsultasAtividade::ObjetivosRelacao(q, CmbPlanejamento->currentIndex() > 0 ? TGeral::CbbChave(CmbPlanejamento) : 0);
    q.abre();
    cmbObjetivoDepartamental->clear();
    cmbObjetivoDepartamental->addItem(QStringLiteral(" -- SELECIONE O OBJETIVO -- "), 0);
    while (q.proximo())
        cmbObjetivoDepartamental->addItem(q.valor(2).toString().trimmed() + u'-' + q.valor(1).toString().trimmed(),
                                          q.valor(0).toInt());
    // Index 0 is set under the guard, so the activity combo is not rebuilt from here.
    cmbObjetivoDepartamental->setCurrentIndex(0);
}

void TfrmEditaAtividade::MontaAtividadesParaRelacao()
{
    TCarregando carregando(m_carregando);
    TConsulta q;
    ConsultasAtividade::AtividadesRelacao(
        q, cmbObjetivoDepartamental->currentIndex() > 0 ? TGeral::CbbChave(cmbObjetivoDepartamental) : 0);
    q.abre();
    cmbAtividadeRelacionada->clear();
    cmbAtividadeRelacionada->addItem(QStringLiteral(" -- SELECIONE A ATIVADE E CLIQUE EM \"Relacionar Atividade\" -- "), 0);
    while (q.proximo())
        cmbAtividadeRelacionada->addItem(q.valor(2).toString().trimmed() + u'-' + q.valor(1).toString().trimmed(),
                                         q.valor(0).toInt());
    cmbAtividadeRelacionada->setCurrentIndex(0);
}

void TfrmEditaAtividade::MontaAtividadesRelacionadas()
{
    lsvAtividadesRelacionadas->clear();
    if (idAtividade <= 0)
        return; // a new activity's relations live in the list until the save
    TConsulta q;
    ConsultasAtividade::Relacionadas(q, idAtividade);
    q.abre();
    while (q.proximo())
        lsvAtividadesRelacionadas->adiciona(q.valor(0).toInt(),
                                            q.valor(1).toString().trimmed() + u'-' + q.valor(2).toString().trimmed(),
                                            {q.valor(3).toString().trimmed(), q.valor(4).toString().trimmed()});
}

// ---------------------------------------------------------------------------
// objective, superior, code and progress

int TfrmEditaAtividade::objetivoEscolhido() const
{
    // Index 0 is the placeholder and gives 0; any other index gives the item's key.
    return CmbObjetivo->currentIndex() > 0 ? TGeral::CbbChave(CmbObjetivo) : 0;
}

int TfrmEditaAtividade::superiorEscolhido() const
{
    return cbbAtividadeSuperior->currentIndex() > 0 ? TGeral::CbbChave(cbbAtividadeSuperior) : 0;
}

QVariant TfrmEditaAtividade::valorDaLinhaDoObjetivo(const QString &coluna) const
{
    const int escolhido = objetivoEscolhido();
    // Scans the rows MontaObjetivo kept. An empty QVariant comes back when no row matches, for
    // example with no objective chosen.
    for (const QVariantMap &linha : m_objetivos)
        if (linha.value(QStringLiteral("idObjetivo")).toInt() == escolhido)
            return linha.value(coluna);
    return {};
}

int TfrmEditaAtividade::ProximoNumero(int idPlanejamento, int idObjetivo, int idAtividadeSuperior, int excluir)
{
    TConsulta q;
    ConsultasAtividade::CodigosIrmaos(q, idPlanejamento, idObjetivo, idAtividadeSuperior, excluir);
    q.abre();
    qint64 maior = 0;
    // Takes the number after the last dot of each sibling code, or the whole code when it has no
    // dot. Non-numeric codes are ignored. Siblings "3.2.1", "3.2.4" and "3.2.x" give 4, so 5 is
    // returned; with no siblings it returns 1. excluir keeps the activity itself out of the count.
    while (q.proximo()) {
        const QString codigo = q.valor(0).toString().trimmed();
        bool numero = false;
        const qint64 ultimo = codigo.mid(codigo.lastIndexOf(u'.') + 1).toLongLong(&numero);
        if (numero)
            maior = qMax(maior, ultimo);
    }
    return int(maior + 1);
}

QString TfrmEditaAtividade::codigoProposto(bool lerDoBanco) const
{
    const int objetivo = objetivoEscolhido();
    // With no objective the code is "0.0"; regraProgresso counts that as two levels.
    if (objetivo <= 0)
        return QStringLiteral("0.0");
    const int superior = superiorEscolhido();
    // A saved activity keeps its code while it stays where it was.
    if (idAtividade > 0 && objetivo == m_objetivoGravado && superior == m_superiorGravado
        && !CodigoAtividadeCopia.isEmpty())
        return CodigoAtividadeCopia;
    QString pai;
    // The parent code is the superior activity's when one is chosen, else the objective's.
    // lerDoBanco picks a database read over the value cached in the combo role or in m_objetivos.
    if (superior > 0) {
        pai = lerDoBanco ? Sessao()
                               .Volte(QStringLiteral("Select cdAtividade From vltAtividade WITH (NOLOCK) "
                                                     "Where idAtividade = :id"),
                                      QStringLiteral("cdAtividade"), QString(), {{QStringLiteral("id"), superior}})
                               .toString()
                         : cbbAtividadeSuperior->currentData(PapelCodigo).toString();
    } else {
        pai = lerDoBanco ? Sessao()
                               .Volte(QStringLiteral("Select cdObjetivo From vltObjetivo WITH (NOLOCK) "
                                                     "Where idObjetivo = :id"),
                                      QStringLiteral("cdObjetivo"), QString(), {{QStringLiteral("id"), objetivo}})
                               .toString()
                         : valorDaLinhaDoObjetivo(QStringLiteral("cdObjetivo")).toString();
    }
    // For example, objective code "3.2" with no superior and siblings up to 4 gives "3.2.5".
    return pai.trimmed() + u'.' + QString::number(ProximoNumero(idPlanejamento, objetivo, superior, idAtividade));
}

void TfrmEditaAtividade::atualizaCodigo()
{
    edtCdAtividade->setText(codigoProposto(false));
    regraProgresso();
}

// Sub-activities below the second level take their progress from their place.
void TfrmEditaAtividade::regraProgresso()
{
    // "3.2" splits into 2 parts and keeps progress editable; "3.2.5" splits into 3 and disables
    // it.
    edtNrProgresso->setEnabled(edtCdAtividade->text().split(u'.').size() <= 2);
}

void TfrmEditaAtividade::CmbObjetivoChange()
{
    // The chain above the objective and its points follow the objective chosen.
    idObjetivo = qMax(0, objetivoEscolhido());
    MontaObjetivosSuperiores();
    MontaPontosObjetivo();
    MontaAtividadeSuperior();
    atualizaCodigo();
    // An objective of a department another user heads is said at once, not
    // only at "Salvar" after every tab was filled (once per objective chosen).
    const QString departamento = recusaDoDepartamento();
    // m_objetivoAvisado is reset when the objective is accepted, so the warning appears again if
    // an objective refused earlier is chosen a second time.
    if (departamento.isEmpty()) {
        m_objetivoAvisado = 0;
    } else if (objetivoEscolhido() != m_objetivoAvisado) {
        m_objetivoAvisado = objetivoEscolhido();
        Sessao().MSG_OK(departamento, true);
    }
}

void TfrmEditaAtividade::cbbAtividadeSuperiorChange()
{
    atualizaCodigo();
}

void TfrmEditaAtividade::selecionaStatus(int chave)
{
    const int indice = TGeral::CbbIndiceDoObjeto(CmbStatusAtividade, chave);
    if (indice >= 0)
        CmbStatusAtividade->setCurrentIndex(indice);
}

void TfrmEditaAtividade::edtNrProgressoExit()
{
    // Only exactly 100 picks the concluded status, and only if that status is in the combo; lower
    // values leave the status alone.
    if (edtNrProgresso->value() == 100)
        selecionaStatus(StatusConcluida);
}

void TfrmEditaAtividade::btnObjetivoClick()
{
    QVariantMap saida;
    // A result of 1 means an objective was picked; its id arrives under the key "Coringa".
    if (RegistroJanelas::abreDialogo(QStringLiteral("EscolheObjetivo"), this, Campos::PosicaoDoSeletor(this), &saida) == 1) {
        idObjetivo = saida.value(QStringLiteral("Coringa")).toInt();
        MontaObjetivo();
        if (objetivoEscolhido() <= 0) {
            edtNmObjetivoInstitucional->clear();
            edtNmObjetivoIntermediario->clear();
        }
        // The superior list and the code follow the objective picked.
        CmbObjetivoChange();
        CmbObjetivo->setFocus();
    }
}

void TfrmEditaAtividade::btnStatusAtividadeClick()
{
    const QVariantMap pos = Campos::PosicaoDoSeletor(this);
    QPointer<TfrmCadStatusAtividade> seletor;
    if (CriaFormSP<TfrmCadStatusAtividade>(seletor, true, false, pos.value(QStringLiteral("esquerda")).toInt(),
                                           pos.value(QStringLiteral("topo")).toInt())
        == QDialog::Accepted) {
        // The register leaves the chosen status id in the session's Coringa value, which
        // MontaStatusAtividade then selects.
        idStatusAtividade = Sessao().Coringa.toInt();
        MontaStatusAtividade();
        if (idStatusAtividade < 1)
            CmbStatusAtividade->setCurrentIndex(0);
        CmbStatusAtividade->setFocus();
    }
}

void TfrmEditaAtividade::lsvPontoObjetivoDblClick()
{
    QTreeWidgetItem *item = lsvPontoObjetivo->currentItem();
    // Needs a current item that is also selected; the point opens read-only.
    if (!item || !item->isSelected())
        return;
    RegistroJanelas::abreDialogo(QStringLiteral("TfrmEditaPontoPlanejamento"), this,
                                 {{QStringLiteral("idPontoPlanejamento"), TListaVinculos::chave(item)},
                                  {QStringLiteral("somenteLeitura"), true}});
}

// ---------------------------------------------------------------------------
// link tabs

bool TfrmEditaAtividade::eventFilter(QObject *objeto, QEvent *evento)
{
    // On focus, an empty current item becomes the first row, so the list has a current row to work
    // with.
    if (objeto == lsvPontoObjetivo && evento->type() == QEvent::FocusIn && !lsvPontoObjetivo->currentItem()
        && lsvPontoObjetivo->topLevelItemCount() > 0)
        lsvPontoObjetivo->setCurrentItem(lsvPontoObjetivo->topLevelItem(0));
    return TfrmSimples::eventFilter(objeto, evento);
}

void TfrmEditaAtividade::btnFiltraClick()
{
    // An empty filter does nothing here; only the clear button reloads the unfiltered list.
    if (!edtFiltro->text().isEmpty())
        MontaAtividadeUsuarioPendentes();
}

void TfrmEditaAtividade::btnLimpaFiltroClick()
{
    edtFiltro->clear();
    MontaAtividadeUsuarioPendentes();
}

void TfrmEditaAtividade::btnIndicadoresClick()
{
    // The indicator register as a secondary window; its result is ignored.
    const QVariantMap pos = Campos::PosicaoDoSeletor(this);
    QPointer<TfrmCadIndicador> cadastro;
    CriaFormSP<TfrmCadIndicador>(cadastro, true, false, pos.value(QStringLiteral("esquerda")).toInt(),
                                 pos.value(QStringLiteral("topo")).toInt());
    {
        // The blocker keeps toggled from reloading the list, which is then reloaded once below,
        // after the register closes.
        const QSignalBlocker b(chbExibirIndicadores);
        chbExibirIndicadores->setChecked(true);
    }
    lsvAtividadeIndicador->setFocus();
    MontaAtividadeIndicador();
}

void TfrmEditaAtividade::lsvUsuariosPendentesDblClick()
{
    QTreeWidgetItem *item = lsvUsuariosPendentes->currentItem();
    if (!item)
        return;
    const int chave = TListaVinculos::chave(item);
    // A user already in the list is only made current, and a message says so; no second row is
    // added.
    if (QTreeWidgetItem *ja = lsvAtividadeUsuario->itemDaChave(chave)) {
        lsvAtividadeUsuario->setCurrentItem(ja);
        Sessao().MSG_OK(QStringLiteral("Este usuário já está na Lista de Permissão de Ver a Atividade."));
        return;
    }
    // Added with a blank responsible column. The database is not touched until gravaUsuarios runs.
    lsvAtividadeUsuario->adiciona(chave, item->text(0).trimmed(), {QStringLiteral(" ")});
}

void TfrmEditaAtividade::lsvAtividadeUsuarioDblClick()
{
    QTreeWidgetItem *item = lsvAtividadeUsuario->currentItem();
    if (!item)
        return;
    // takeTopLevelItem detaches the row and delete frees it; only the list changes.
    delete lsvAtividadeUsuario->takeTopLevelItem(lsvAtividadeUsuario->indexOfTopLevelItem(item));
}

void TfrmEditaAtividade::gravaUsuarios(int atividade)
{
    // Collects every listed user and the set whose column 1 reads SIM. These go to
    // SubstituiVinculos with the query for the current links and builders for the delete and
    // insert procedures.
    QList<int> usuarios;
    QSet<int> responsaveis;
    for (int i = 0; i < lsvAtividadeUsuario->quantidade(); ++i) {
        const QTreeWidgetItem *item = lsvAtividadeUsuario->item(i);
        usuarios << TListaVinculos::chave(item);
        if (item->text(1).trimmed() == kSim)
            responsaveis.insert(TListaVinculos::chave(item));
    }
    TVinculos v;
    v.consultaAtuais = QStringLiteral("Select AU.idUsuario From vltAtividadeUsuario AU WITH (NOLOCK) Where AU.idAtividade = :dono");
    v.exclusao = [](int dono, int usuario) {
        TProcedimento sp(QStringLiteral("SPDvltAtividadeUsuario"));
        sp.param(QStringLiteral("idUsuario"), QMetaType::Int, usuario).param(QStringLiteral("idAtividade"), QMetaType::Int, dono);
        return sp;
    };
    // responsaveis is captured by value, so the insert builder keeps the set after this method
    // returns. flResponsavel is true only for users marked SIM.
    v.inclusao = [responsaveis](int dono, int usuario) {
        TProcedimento sp(QStringLiteral("SPIvltAtividadeUsuario"));
        // The new row's id is passed as a null in-out parameter.
        sp.param(QStringLiteral("idAtividadeUsuario"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idAtividade"), QMetaType::Int, dono)
            .param(QStringLiteral("idUsuario"), QMetaType::Int, usuario)
            .param(QStringLiteral("flResponsavel"), QMetaType::Bool, responsaveis.contains(usuario));
        return sp;
    };
    SubstituiVinculos(v, atividade, usuarios);
}

void TfrmEditaAtividade::btnTornarResponsavelClick()
{
    QTreeWidgetItem *item = lsvAtividadeUsuario->currentItem();
    if (!item || !item->isSelected()) {
        Sessao().MSG_OK(QStringLiteral("Você Deve Primeiro Escolher um Usuário para ser o Responsável."), true);
        return;
    }
    const int chave = TListaVinculos::chave(item);
    // For a new activity only the list changes: the chosen row becomes the only one marked SIM.
    if (idAtividade <= 0) {
        idUsuarioResponsavel = chave;
        for (int i = 0; i < lsvAtividadeUsuario->quantidade(); ++i)
            lsvAtividadeUsuario->item(i)->setText(1, QString());
        item->setText(1, kSim);
        return;
    }
    // A saved activity: the list as it stands, then the new responsible, at once.
    {
        // The list is written first so the chosen user has a link to mark. confirma is reached
        // only when both steps return without throwing.
        TTransacao transacao;
        gravaUsuarios(idAtividade);
        TProcedimento sp(QStringLiteral("SPUvltAtividadeUsuario_TornarResponsavel"));
        sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade)
            .param(QStringLiteral("idUsuario"), QMetaType::Int, chave);
        sp.executaGravacao();
        transacao.confirma();
    }
    idUsuarioResponsavel = chave;
    Sessao().MSG_OK(QStringLiteral("Usuário Definido Como Responsável."));
    // Reloaded so the marks and idUsuarioResponsavel come from the database.
    MontaAtividadeUsuarioDefinidos();
}

namespace {
// Longest trimmed check list name accepted by btnAdicionarItemClick.
constexpr int TamanhoMaximoItemCheckList = 150;
}

void TfrmEditaAtividade::btnAdicionarItemClick()
{
    bool ok = false;
    const QString nome = QInputDialog::getText(this, QStringLiteral("Inclusão de Check Lista"),
                                               QStringLiteral("Informe o Nome do Check Lista"), QLineEdit::Normal,
                                               QString(), &ok);
    // Cancelling the input also shows this message.
    if (!ok || nome.isEmpty()) {
        Sessao().MSG_OK(QStringLiteral("O nome Não pode ser Vazio"));
        return;
    }
    QString semEspacos = nome;
    semEspacos.remove(u' ');
    // Spaces are not counted: "ab c" has 3 other characters and is refused.
    if (semEspacos.size() < 4) {
        Sessao().MSG_OK(QStringLiteral("O nome tem que ter no Mínimo 4 Caracteres"));
        return;
    }
    // The item's column holds 150 characters: a longer one would make the
    // server refuse the activity's whole save.
    if (nome.trimmed().size() > TamanhoMaximoItemCheckList) {
        Sessao().MSG_OK(QStringLiteral("O nome pode ter no Máximo %1 Caracteres").arg(TamanhoMaximoItemCheckList));
        return;
    }
    // Key 0 marks an item not yet saved; the name is stored trimmed and in upper case.
    lvCheckList->adiciona(0, nome.trimmed().toUpper());
}

void TfrmEditaAtividade::btnRemoverItemClick()
{
    QTreeWidgetItem *item = lvCheckList->currentItem();
    if (!item || !item->isSelected()) {
        Sessao().MSG_OK(QStringLiteral("Selecione o Item que Deseja Remover"));
        lvCheckList->setFocus();
        return;
    }
    const int chave = TListaVinculos::chave(item);
    // A saved item is deleted in the database first. A return other than 1 leaves its row in the
    // list; an unsaved item, key 0, is only removed from the list.
    if (chave > 0) {
        TProcedimento sp(QStringLiteral("SPDvltCheckList"));
        sp.param(QStringLiteral("idCheckList"), QMetaType::Int, chave);
        sp.executa();
        if (sp.retorno() != 1)
            return;
    }
    delete lvCheckList->takeTopLevelItem(lvCheckList->indexOfTopLevelItem(item));
}

void TfrmEditaAtividade::btnAdicionarRelacaoClick()
{
    const int relacionada = cmbAtividadeRelacionada->currentIndex() > 0 ? TGeral::CbbChave(cmbAtividadeRelacionada) : 0;
    if (relacionada < 1) {
        Sessao().MSG_OK(QStringLiteral("Selecione uma Atividade para poder adicionar!"), true);
        return;
    }
    if (idAtividade <= 0) {
        // Kept in the list until the activity is saved.
        if (!lsvAtividadesRelacionadas->itemDaChave(relacionada))
            lsvAtividadesRelacionadas->adiciona(
                relacionada, cmbAtividadeRelacionada->currentText(),
                {cmbObjetivoDepartamental->currentIndex() > 0
                     ? cmbObjetivoDepartamental->currentText().section(u'-', 1).trimmed()
                     : QString(),
                 CmbPlanejamento->currentIndex() > 0 ? CmbPlanejamento->currentText() : QString()});
        return;
    }
    // A saved activity's relation is written at once, and the list is reloaded from the database.
    TProcedimento sp(QStringLiteral("SPIvltAtividadeRelacionada"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade)
        .param(QStringLiteral("idAtividadeRelacionada"), QMetaType::Int, relacionada)
        .param(QStringLiteral("idUsuario"), QMetaType::Int, Sessao().idUsuario);
    sp.executaGravacao();
    MontaAtividadesRelacionadas();
}

void TfrmEditaAtividade::btnRemoverRelacaoClick()
{
    const QList<int> marcadas = lsvAtividadesRelacionadas->chavesMarcadas();
    if (idAtividade <= 0) {
        // For a new activity only the marked rows are deleted from the list.
        for (int chave : marcadas)
            delete lsvAtividadesRelacionadas->itemDaChave(chave);
        return;
    }
    QSet<int> feitas;
    for (int chave : marcadas) {
        // The same key can appear on several marked rows, so each relation is deleted only once.
        if (feitas.contains(chave))
            continue; // one row per plan of the objective: one relation
        feitas.insert(chave);
        TProcedimento sp(QStringLiteral("SPDvltAtividadeRelacionada"));
        sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade)
            .param(QStringLiteral("idAtividadeRelacionada"), QMetaType::Int, chave);
        sp.executa();
    }
    MontaAtividadesRelacionadas();
}
