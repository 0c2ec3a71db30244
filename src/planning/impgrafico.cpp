/*
 * Dialog that picks an optional department and previews a chart of the plan's activity counts per
 * status. FormShow fills the department combo, whose first entry stands for all departments.
 * Visualizar rebuilds m_relatorio through preparaRelatorio and previews it. preparaRelatorio
 * gathers the query rows into the "Grafico" data set, loads the JSON template and sets the text
 * variables. idPlanejamento must be set before the dialog is shown.
 */
#include "planning/impgrafico.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "planning/consultasimpressao.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

// Empty by default, which makes ArquivoModelo use the "Relatorios" folder beside the executable.
QString TfrmImpGrafico::PastaModelos;

TfrmImpGrafico::TfrmImpGrafico(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Impressão de gráfico"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto *titulo = new QLabel(QStringLiteral("Tipo de impressão"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setPixelSize(15);
    f.setBold(true);
    titulo->setFont(f);
    titulo->setStyleSheet(QStringLiteral("color: rgb(0, 96, 191);"));
    cmbDepartamento = new QComboBox(this);
    cmbDepartamento->setObjectName(QStringLiteral("cmbDepartamento"));
    cmbDepartamento->setMinimumWidth(320);
    auto *rotulo = Rotulo(QStringLiteral("&Selecione um departamento:"), cmbDepartamento, this);
    btnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // With autoDefault off, neither button becomes the default one when it takes focus.
    for (QPushButton *b : {btnVisualizar, btnCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(14, 12, 14, 12);
    raiz->addWidget(titulo);
    raiz->addSpacing(6);
    raiz->addWidget(rotulo);
    raiz->addWidget(cmbDepartamento);
    raiz->addSpacing(10);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    connect(btnVisualizar, &QPushButton::clicked, this, [this] { protegido([this] { btnVisualizarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fechaJanela(QDialog::Rejected); });
}

QString TfrmImpGrafico::ArquivoModelo()
{
    // Example: with PastaModelos empty, the path is
    // <applicationDir>/Relatorios/Planejamento_Graficos.json.
    const QString pasta = PastaModelos.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Relatorios"))
        : PastaModelos;
    return QDir(pasta).filePath(QStringLiteral("Planejamento_Graficos.json"));
}

void TfrmImpGrafico::FormShow()
{
    TConsulta q;
    ConsultasImpressao::MontaDepartamentos(q);
    // Index 0 holds the all-departments entry. preparaRelatorio relies on this through its
    // currentIndex() > 0 checks.
    Sessao().MontaCbb(QStringLiteral("-- TODOS OS DEPARTAMENTOS --"), QStringLiteral("idDepartamento"),
                      QStringLiteral("nmDepartamento"), cmbDepartamento, q);
    cmbDepartamento->setCurrentIndex(0);
    cmbDepartamento->setFocus();
}

void TfrmImpGrafico::preparaRelatorio(TRelatorio &relatorio)
{
    TGeral &s = Sessao();
    // The all-departments entry maps to department 0, and the key is read only for a real
    // department.
    const int idDepartamento = cmbDepartamento->currentIndex() > 0 ? TGeral::CbbChave(cmbDepartamento) : 0;
    TConsulta q;
    ConsultasImpressao::MontaGrafico(q, idPlanejamento, idDepartamento);
    q.abre();
    TRelatorio::Linhas linhas;
    // Fields are read by position, so MontaGrafico's select list must keep the order name, status,
    // count.
    while (q.proximo())
        linhas.append({{QStringLiteral("nmPlanejamento"), q.valor(0).toString().trimmed()},
                       {QStringLiteral("nmStatusAtividade"), q.valor(1).toString().trimmed()},
                       {QStringLiteral("qtAtividades"), q.valor(2).toInt()}});
    q.fecha();

    // The template is loaded before the data set and variables are set on it.
    relatorio.carrega(ArquivoModelo());
    relatorio.defineDados(QStringLiteral("Grafico"), linhas);
    // With all departments chosen, the variable holds a single space rather than a department
    // line.
    relatorio.defineVariavel(QStringLiteral("Departamento"),
                             cmbDepartamento->currentIndex() > 0
                                 ? QStringLiteral("Departamento:  ") + cmbDepartamento->currentText()
                                 : QStringLiteral(" "));
    // An empty nmSistema falls back to the Qt application name.
    const QString titulo = s.nmSistema.isEmpty() ? QApplication::applicationName() : s.nmSistema;
    relatorio.defineVariavel(QStringLiteral("Aplicacao"), titulo + QStringLiteral(" - Versão ") + s.Versao);
    relatorio.defineVariavel(QStringLiteral("Copyright"), s.Copyright);
    relatorio.defineVariavel(QStringLiteral("Usuario"), s.Nome);
    // The plan's name even when the choice leaves the data set empty.
    relatorio.defineVariavel(
        QStringLiteral("Planejamento"),
        s.Volte(QStringLiteral("Select nmPlanejamento From vltPlanejamento WITH (NOLOCK) Where idPlanejamento = :id"),
                QStringLiteral("nmPlanejamento"), QString(), {{QStringLiteral("id"), idPlanejamento}})
            .toString()
            .trimmed());
    relatorio.defineVariavel(QStringLiteral("DataHora"),
                             s.agora().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

void TfrmImpGrafico::btnVisualizarClick()
{
    // Each click starts from a fresh report, so data and variables from an earlier department do
    // not carry over.
    m_relatorio = TRelatorio();
    preparaRelatorio(m_relatorio);
    // The window title reads the Planejamento variable, so it depends on preparaRelatorio having
    // run first.
    m_relatorio.visualiza(this, QStringLiteral("Gráfico do planejamento"),
                          QStringLiteral("Gráfico - ") + m_relatorio.variavel(QStringLiteral("Planejamento")));
}
