#pragma once
#include "sprints/protocolos.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Atividades" page of the sprint register: the protocol activities of
// every protocol of a saved sprint at once, grouped by responsible, priority
// and order, with department, responsible and protocol filters. Adds,
// alters (through the protocol-activity dialog), removes, reorders within a
// protocol and ticks off activities; altering carries the latest forecast of
// the protocol's activities to its sprint-protocol.
//
// The register builds it inside its page (the page's layout, or a new one,
// receives it) and calls carrega() with the sprint shown each time the page
// is shown. Its colour check box (chbAtividadeCor) is the register's to read
// and keep in Config.ini.
class TPaginaAtividadesSprint : public QWidget {
    Q_OBJECT
public:
    explicit TPaginaAtividadesSprint(QWidget *pai);
    ~TPaginaAtividadesSprint() override;

    // Fills the filters for sprint `idSprint` (the user's department and, when
    // he is responsible for a protocol of it, himself) and the list. `cores`
    // are the responsible colours, slot 0 first.
    void carrega(int idSprint, const QList<QColor> &cores);
    int idSprint() const { return m_idSprint; }

    QPushButton *btnAdicionarAtividade = nullptr, *btnAlterarAtividade = nullptr, *btnRemoverAtividade = nullptr,
                *btnAcimaAtividade = nullptr, *btnAbaixoAtividade = nullptr, *btnConcluiAtividade = nullptr;
    QComboBox *cmbFiltroDepartamento_AbaAtividade = nullptr, *cmbFiltroResponsavel_AbaAtividade = nullptr,
              *cmbProtocolos_AbaAtividades = nullptr;
    QTreeWidget *lsvAtividades = nullptr;
    QCheckBox *chbAtividadeCor = nullptr;

    static constexpr int cdAdicionar = 105012104;
    static constexpr int cdRemover = 105012105;

    // The record behind a row (null for another row).
    static const TproAtividade *Registro(const QTreeWidgetItem *item);

    // The background of a row: with colours on, its responsible's colour
    // (lime without responsible), else none; lightened by half on the rows of
    // every other protocol.
    std::optional<QColor> CorDeFundo(const TproAtividade &a) const;
    // The text colour: green when done, else red for production status 7,
    // purple for 13, none otherwise.
    static std::optional<QColor> CorDoTexto(const TproAtividade &a);
    // Each of red, green and blue c becomes c + (255 - c) * percent / 100,
    // rounded half up.
    static QColor Clareia(const QColor &cor, int percentual = 50);

public slots:
    void MontaFiltroResponsavel();
    void MontaProtocolos();
    void MontaAtividades();
    void Adicionar();
    void Alterar();
    void Remover();
    void Move(bool paraCima);
    void ConcluiAtividade();

private:
    QTreeWidgetItem *itemSelecionado() const;
    void selecionaLinha(int linha);
    void ligaAcao(QPushButton *b, void (TPaginaAtividadesSprint::*acao)());
    int m_idSprint = 0;
    QList<QColor> m_cores;
};
