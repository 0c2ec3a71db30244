#pragma once
#include "ui/relatorio.h"
#include "ui/simples.h"

class QComboBox;
class QPushButton;

// "Impressão de gráfico": the chart of a plan's activities per status,
// optionally of one department's objectives, previewed and printed (or
// saved as PDF) from the report template Relatorios/Planejamento_Graficos.json
// in the program's folder. The caller sets idPlanejamento before showing it;
// the window stays open after a preview, for another department.
class TfrmImpGrafico : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpGrafico(QWidget *parent = nullptr);

    // The template's path under the program's folder.
    static QString ArquivoModelo();
    // Where the templates are read from; empty = "Relatorios" beside the
    // running program (tests point it at the source tree).
    static QString PastaModelos;

    int idPlanejamento = 0;
    QComboBox *cmbDepartamento = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Steps 1-4 of "Visualizar": the data set "Grafico", the template and
    // the variables (Departamento, Aplicacao, Copyright, Usuario, plus
    // Planejamento and DataHora) in `relatorio`.
    void preparaRelatorio(TRelatorio &relatorio);
    // The last report previewed (what it drew stays readable).
    const TRelatorio &relatorio() const { return m_relatorio; }

public slots:
    void btnVisualizarClick();

protected:
    void FormShow() override;

private:
    TRelatorio m_relatorio;
};
