#pragma once
#include "ui/cadsp.h"

class QTabWidget;

// The register whose record has detail lists. The list tab, the fields, the
// nine hooks, search, save, delete and picker mode are those of TfrmCad_SP;
// the data tab holds a second page control, pgcDados, whose first
// QtdAbasFixas pages edit the master record (tbsPrincipal first) and whose
// further pages show details of the saved record (ChaveID).
//
//   editing state  (inserting, changing): detail tabs hidden, fixed pages enabled
//   viewing state  (saved or browsed):    detail tabs shown, fixed pages read-only
class TfrmCad_SPMestreDetalhe : public TfrmCad_SP {
    Q_OBJECT
public:
    explicit TfrmCad_SPMestreDetalhe(QWidget *parent = nullptr);

    QTabWidget *pgcDados = nullptr;
    QWidget *tbsPrincipal = nullptr;
    // Leading pages of pgcDados that edit the master record.
    int QtdAbasFixas = 1;

    // Adds a page after the existing ones (fixed pages first, then details).
    QWidget *AdicionaPagina(const QString &nome, const QString &titulo);
    void EstadoEdicao();
    void EstadoVisualizacao();
    // The fixed pages: the detail pages' own lists and options are not the record's.
    QList<QWidget *> PaginasDeDados() const override;

public slots:
    void tbsDadosShow() override;
    void dbgDblClick() override;
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtCancelaClick() override;

protected:
    QWidget *PaginaCampos() const override { return tbsPrincipal; }
    // The data tab stays enabled: the detail pages are used while browsing.
    void HabilitaDados(bool) override {}
    void SelecionaPrimeiraPagina() override;
    void AposGravar() override;
    void AposExcluir() override;
};
