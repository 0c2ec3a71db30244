#pragma once
#include <QTreeWidget>

// The history list of one protocol: date ("dd/MM/yyyy hh:mm"), description,
// the writer's name and the equipment's tag, by date. The protocol register,
// the concluded-or-rejected list and the protocol viewer show the same list.
// Each row carries the writer's key (column 2) and the equipment's key
// (column 3, 0 for none) as Qt::UserRole.
class THistoricoProtocolo : public QTreeWidget {
    Q_OBJECT
public:
    // Column widths: date, description, user, equipment number.
    explicit THistoricoProtocolo(QWidget *parent = nullptr, int largData = 115, int largDescricao = 400,
                                 int largUsuario = 170, int largEquip = 60);

    // Cleared and filled with the lines of `idProtocolo` (cleared only, for 0).
    void monta(int idProtocolo);
    int idProtocolo() const { return m_idProtocolo; }

private:
    int m_idProtocolo = 0;
};
