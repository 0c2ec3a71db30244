/*
 * Shared pieces of the SWOT point windows: TCampos creates, lays out, fills and reads the point's
 * fields, the Monta functions fill the lookup lists, and the other functions run the checkable
 * branch list. A branch list is set up once with PreparaLista, loaded with CarregaFiliais, changed
 * with MarcaTodas or by the user, read with FiliaisMarcadas and written with GravaFiliais. The
 * list carries its own state between loads: each row's branch key in Qt::UserRole and, as the
 * property "idPontoSWOT", the point it was loaded for. DestacaMarcados restyles it after every
 * change, through the itemChanged connection or called directly where signals are blocked.
 */
#include "activities/pontoswot.h"

#include "activities/campos.h"
#include "data/consulta.h"
#include "data/geral.h"
#include "data/procedimento.h"
#include "data/vinculos.h"
#include "ui/pecasformulario.h"
#include "ui/simples.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace PontoSWOT {

namespace {

// On receiving the focus the first row becomes current and selected.
class TFocoPrimeiraLinha : public QObject {
public:
    using QObject::QObject;
    // Returning false lets the focus event go on to the list; the first row is made current only
    // when none is, so a row the user chose is kept.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn) {
            auto *lista = qobject_cast<QTreeWidget *>(o);
            if (lista && lista->topLevelItemCount() > 0 && !lista->currentItem()) {
                lista->setCurrentItem(lista->topLevelItem(0));
                lista->topLevelItem(0)->setSelected(true);
            }
        }
        return false;
    }
};

} // namespace

void TCampos::CriaCamposPonto(QWidget *pagina)
{
    edtDsPonto = new QLineEdit(pagina);
    edtDsPonto->setObjectName(QStringLiteral("edtDsPonto"));
    edtDsPonto->setMaxLength(250);
    mmoDsJustificativa = new QPlainTextEdit(pagina);
    mmoDsJustificativa->setObjectName(QStringLiteral("mmoDsJustificativa"));
    mmoDsEspecificidade = new QPlainTextEdit(pagina);
    mmoDsEspecificidade->setObjectName(QStringLiteral("mmoDsEspecificidade"));
    // Tab moves to the next field instead of typing a tab, so the tab order runs through both text
    // boxes.
    for (QPlainTextEdit *m : {mmoDsJustificativa, mmoDsEspecificidade})
        m->setTabChangesFocus(true);
    CmbTipoSWOT = NovaLista(pagina, QStringLiteral("CmbTipoSWOT"));
    CmbObjetivo = NovaLista(pagina, QStringLiteral("CmbObjetivo"));
    chbFlAprovado = new QCheckBox(QStringLiteral("Aprovado"), pagina);
    chbFlAprovado->setObjectName(QStringLiteral("chbFlAprovado"));
    lblUsuarioCadatroEData = RotuloDoCadastro(pagina);
}

QComboBox *TCampos::NovaLista(QWidget *pagina, const QString &nome)
{
    auto *c = new QComboBox(pagina);
    c->setObjectName(nome);
    // The width follows 28 characters rather than the longest entry, so a long name does not widen
    // its grid column.
    c->setMinimumContentsLength(28);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QGridLayout *TCampos::DispoeCamposPonto(QWidget *pagina, int linha)
{
    // The grid becomes the page's layout; columns 0 and 2 hold the labels, 1 and 3 the fields, and
    // only the field columns stretch.
    auto *grade = new QGridLayout(pagina);
    grade->setContentsMargins(10, 10, 10, 10);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment topo = Qt::AlignRight | Qt::AlignTop;
    grade->addWidget(Rotulo(QStringLiteral("Ponto"), edtDsPonto, pagina), linha, 0, direita);
    grade->addWidget(edtDsPonto, linha, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Justificativa"), mmoDsJustificativa, pagina), linha + 1, 0, topo);
    grade->addWidget(mmoDsJustificativa, linha + 1, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Especificidade"), mmoDsEspecificidade, pagina), linha + 2, 0, topo);
    grade->addWidget(mmoDsEspecificidade, linha + 2, 1, 1, 3);
    grade->addWidget(Rotulo(QStringLiteral("Tipo SWOT"), CmbTipoSWOT, pagina), linha + 3, 0, direita);
    grade->addWidget(CmbTipoSWOT, linha + 3, 1);
    grade->addWidget(Rotulo(QStringLiteral("Objetivo"), CmbObjetivo, pagina), linha + 3, 2, direita);
    grade->addWidget(CmbObjetivo, linha + 3, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    return grade;
}

// Texts are trimmed; the three keys are only stored here, and the lookup lists are not touched.
void TCampos::MostraPonto(const std::function<QVariant(const QString &)> &campo)
{
    edtDsPonto->setText(campo(QStringLiteral("dsPonto")).toString().trimmed());
    mmoDsJustificativa->setPlainText(campo(QStringLiteral("dsJustificativa")).toString().trimmed());
    mmoDsEspecificidade->setPlainText(campo(QStringLiteral("dsEspecificidade")).toString().trimmed());
    idTipoSWOT = campo(QStringLiteral("idTipoSWOT")).toInt();
    idObjetivo = campo(QStringLiteral("idObjetivo")).toInt();
    idSWOT = campo(QStringLiteral("idSWOT")).toInt();
    chbFlAprovado->setChecked(campo(QStringLiteral("flAprovado")).toBool());
    lblUsuarioCadatroEData->setText(
        TextoCadastro(campo(QStringLiteral("nmUsuario")).toString(), campo(QStringLiteral("dtRegistro"))));
}

void TCampos::ParametrosPonto(TProcedimento &sp, int idAnalise) const
{
    // Every save passes the server's time and the session's user as the registration stamp.
    TGeral &s = Sessao();
    sp.param(QStringLiteral("dsPonto"), QMetaType::QString, edtDsPonto->text())
        .param(QStringLiteral("dsJustificativa"), QMetaType::QString, mmoDsJustificativa->toPlainText())
        .param(QStringLiteral("dsEspecificidade"), QMetaType::QString, mmoDsEspecificidade->toPlainText())
        .param(QStringLiteral("idTipoSWOT"), QMetaType::Int, Campos::ChaveEscolhida(CmbTipoSWOT))
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, Campos::ChaveEscolhida(CmbObjetivo))
        .param(QStringLiteral("idSWOT"), QMetaType::Int, idAnalise)
        .param(QStringLiteral("flAprovado"), QMetaType::Bool, chbFlAprovado->isChecked())
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, s.DataServidor())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, s.idUsuario);
}

void MontaTipos(QComboBox *cbb, int chave)
{
    // Each query returns the key first and the shown name second, sorted by name.
    MontaEscolha(cbb, QStringLiteral(" -- SELECIONE O TIPO SWOT -- "),
          QStringLiteral("SELECT idTipoSWOT, nmTipo FROM vltTipoSWOT WITH (NOLOCK) ORDER BY nmTipo"),
          QStringLiteral("idTipoSWOT"), QStringLiteral("nmTipo"), chave);
}

void MontaObjetivos(QComboBox *cbb, int chave)
{
    MontaEscolha(cbb, QStringLiteral(" -- SELECIONE O OBJETIVO -- "),
          QStringLiteral("SELECT idObjetivo, nmObjetivo FROM vltObjetivo WITH (NOLOCK) ORDER BY nmObjetivo"),
          QStringLiteral("idObjetivo"), QStringLiteral("nmObjetivo"), chave);
}

void MontaAnalises(QComboBox *cbb, int chave)
{
    MontaEscolha(cbb, QStringLiteral(" -- SELECIONE O SWOT -- "),
          QStringLiteral("SELECT idSWOT, dsSWOT FROM vltSWOT WITH (NOLOCK) ORDER BY dsSWOT"),
          QStringLiteral("idSWOT"), QStringLiteral("dsSWOT"), chave);
}

void DeclaraParametros(TProcedimento &sp)
{
    // Names and types only, each with a null value; ParametrosPonto supplies the values, and the
    // caller declares the point's key.
    sp.param(QStringLiteral("dsPonto"), QMetaType::QString, QVariant())
        .param(QStringLiteral("dsJustificativa"), QMetaType::QString, QVariant())
        .param(QStringLiteral("dsEspecificidade"), QMetaType::QString, QVariant())
        .param(QStringLiteral("idTipoSWOT"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idObjetivo"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idSWOT"), QMetaType::Int, QVariant())
        .param(QStringLiteral("flAprovado"), QMetaType::Bool, QVariant())
        .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("idUsuarioRegistro"), QMetaType::Int, QVariant());
}

QString TextoCadastro(const QString &nmUsuario, const QVariant &dtRegistro)
{
    // A null dtRegistro converts to an invalid date, which formats as an empty string, so the text
    // then ends with "Em: ".
    return QStringLiteral("Cadastrado por: ") + nmUsuario.trimmed() + QStringLiteral(" | Em: ")
           + dtRegistro.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void PreparaLista(QTreeWidget *lista)
{
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setHeaderLabels({QStringLiteral("Filial")});
    lista->header()->setStretchLastSection(true);
    // The filter is a child of the list, so it is deleted with it.
    lista->installEventFilter(new TFocoPrimeiraLinha(lista));
    // Ticks the user makes emit itemChanged and restyle the list at once; code that fills or ticks
    // rows blocks the signal and restyles itself.
    QObject::connect(lista, &QTreeWidget::itemChanged, lista, [lista] { DestacaMarcados(lista); });
}

void CarregaFiliais(QTreeWidget *lista, int idPontoSWOT, bool todas)
{
    // Ticks changed in the list and not saved yet stay as the user left them.
    struct Marca {
        QString nome;
        bool marcado;
    };
    // antes and ordemAntes hold the rows on screen before the reload: name and tick by key, and
    // their order.
    QHash<int, Marca> antes;
    QList<int> ordemAntes;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lista->topLevelItem(i);
        const int id = it->data(0, Qt::UserRole).toInt();
        antes.insert(id, {it->text(0), it->checkState(0) == Qt::Checked});
        ordemAntes << id;
    }
    const int pontoAntes = lista->property("idPontoSWOT").toInt();
    // Ticks belong to one point, so they are dropped when the list was last loaded for another
    // point. A list never loaded reads 0, the key of a new point.
    if (pontoAntes != idPontoSWOT) {
        antes.clear();
        ordemAntes.clear();
    }
    lista->setProperty("idPontoSWOT", idPontoSWOT);

    TConsulta q;
    // With todas, every branch comes back, with Presente null unless it is linked to the point;
    // otherwise only the linked branches come back, each with Presente set.
    if (todas) {
        q.add(QStringLiteral("SELECT F.idFilial, F.nmFilial, PF.idFilial AS Presente"))
            .add(QStringLiteral("FROM tbgFilial F WITH (NOLOCK)"))
            .add(QStringLiteral("LEFT JOIN vltPontoFilial PF WITH (NOLOCK) ON PF.idFilial = F.idFilial AND PF.idPontoSWOT = :ponto"))
            .add(QStringLiteral("ORDER BY F.nmFilial"));
    } else {
        q.add(QStringLiteral("SELECT PF.idFilial, F.nmFilial, PF.idFilial AS Presente"))
            .add(QStringLiteral("FROM vltPontoFilial PF WITH (NOLOCK), tbgFilial F WITH (NOLOCK)"))
            .add(QStringLiteral("WHERE PF.idFilial = F.idFilial AND PF.idPontoSWOT = :ponto"))
            .add(QStringLiteral("ORDER BY F.nmFilial"));
    }
    q.bind(QStringLiteral("ponto"), idPontoSWOT);
    q.abre();
    // Blocks itemChanged while rows are added, so DestacaMarcados runs once at the end instead of
    // for each row.
    const QSignalBlocker b(lista);
    lista->clear();
    QSet<int> listados;
    // Rows are checkable but not editable, with the key in Qt::UserRole and the name as text.
    // listados records each key so a re-added branch never appears twice.
    auto adiciona = [lista, &listados](int id, const QString &nome, bool marcado) {
        auto *it = new QTreeWidgetItem(lista, {nome});
        it->setData(0, Qt::UserRole, id);
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        listados.insert(id);
    };
    while (q.proximo()) {
        const int id = q.valor(0).toInt();
        // A row already on screen keeps its tick, and a new one is ticked when linked. Example:
        // stored branch 3, unticked by the user, stays unticked; branch 4, not on screen before,
        // is ticked only if Presente is not null.
        const bool marcado = antes.contains(id) ? antes.value(id).marcado : !q.valor(2).isNull();
        adiciona(id, q.valor(1).toString().trimmed(), marcado);
    }
    // Only the point's branches: those ticked meanwhile are still there to be saved.
    if (!todas)
        for (int id : std::as_const(ordemAntes))
            if (!listados.contains(id) && antes.value(id).marcado)
                adiciona(id, antes.value(id).nome, true);
    // Restyles once, since itemChanged was blocked while loading. Rows re-added for unsaved ticks
    // sit after the name-sorted rows, in their earlier order.
    DestacaMarcados(lista);
}

void MarcaTodas(QTreeWidget *lista, bool marcar)
{
    {
        // Signals stay blocked only while ticking; the rows are then restyled once, all together.
        const QSignalBlocker b(lista);
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            lista->topLevelItem(i)->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    }
    DestacaMarcados(lista);
}

QList<int> FiliaisMarcadas(const QTreeWidget *lista)
{
    // Keys of the ticked rows in list order. Unlisted branches are not returned, so when only the
    // point's branches are shown the result holds just those.
    QList<int> r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->checkState(0) == Qt::Checked)
            r << lista->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return r;
}

void GravaFiliais(int idPontoSWOT, const QList<int> &filiais)
{
    TVinculos v;
    // consultaAtuais reads the point's current links through :dono; each lambda builds the
    // procedure for one link from the point (dono) and the branch (item).
    v.consultaAtuais =
        QStringLiteral("SELECT PF.idFilial FROM vltPontoFilial PF WITH (NOLOCK) WHERE PF.idPontoSWOT = :dono");
    v.exclusao = [](int dono, int item) {
        TProcedimento sp(QStringLiteral("SPDvltPontoFilial"));
        sp.param(QStringLiteral("idFilial"), QMetaType::Int, item)
            .param(QStringLiteral("idPontoSWOT"), QMetaType::Int, dono);
        return sp;
    };
    v.inclusao = [](int dono, int item) {
        TProcedimento sp(QStringLiteral("SPIvltPontoFilial"));
        // The new link's key is an in/out parameter given no value.
        sp.param(QStringLiteral("idPontoFilial"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("idFilial"), QMetaType::Int, item)
            .param(QStringLiteral("idPontoSWOT"), QMetaType::Int, dono);
        return sp;
    };
    SubstituiVinculos(v, idPontoSWOT, filiais);
}

void DestacaMarcados(QTreeWidget *lista)
{
    // Blocked because setFont and setForeground emit itemChanged, which is connected to this
    // function and would call it again for each change.
    const QSignalBlocker b(lista);
    QFont normal = lista->font();
    QFont negrito = normal;
    negrito.setBold(true);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lista->topLevelItem(i);
        const bool marcado = it->checkState(0) == Qt::Checked;
        for (int c = 0; c < lista->columnCount(); ++c) {
            it->setFont(c, marcado ? negrito : normal);
            // Unticked rows get a default brush, which removes the teal when a row is unticked.
            it->setForeground(c, marcado ? QBrush(QColor(0x00, 0x80, 0x80)) : QBrush());
        }
    }
}

} // namespace PontoSWOT
