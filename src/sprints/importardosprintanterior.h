#pragma once
#include "sprints/servicossprint.h"
#include "ui/simples.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TproProtocolo;

// "Importar do sprint anterior": lists the open protocols (request status 1
// or 2) of another active sprint of the same department and lets the user
// tick those to copy. The dialog itself writes nothing; Importa() copies the
// choice through ServicosSprint. Escape cancels (there is no cancel button).
class TfrmImportarDoSprintAnterior : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImportarDoSprintAnterior(QWidget *parent = nullptr);
    ~TfrmImportarDoSprintAnterior() override;

    // The department of the target sprint and the target sprint; set before showing.
    int idUnidadeFilial = 0;
    int idSprintAtual = 0;

    // Opens the chooser modally, centred on the main window: the ticked
    // source sprint-protocols in list order; empty on cancel.
    static std::optional<QList<int>> Escolhe(QWidget *sobre, int idSprint, int idUnidadeFilial);
    // Opens the chooser and, on OK, copies the chosen sprint-protocols into
    // sprint `idSprint`. Empty on cancel.
    static std::optional<ServicosSprint::ResultadoInclusao> Importa(QWidget *sobre, int idSprint, int idUnidadeFilial);

    QComboBox *cmbSprint = nullptr;
    QTreeWidget *lsvProtocolos = nullptr;
    QCheckBox *chbMarcarTodos = nullptr;
    QPushButton *btnOK = nullptr;

    // The source sprint-protocol of a row and the record on its first sub-item.
    static int IdProtocoloSprint(const QTreeWidgetItem *item);
    static const TproProtocolo *Registro(const QTreeWidgetItem *item);
    QList<int> marcados() const;

public slots:
    void MontaSprints();
    void MontaProtocolos();
    void btnOKClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
