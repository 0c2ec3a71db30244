#pragma once
#include "ui/simples.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QPushButton;

// "Duplicar Pontos do Planejamento": copies every point of a chosen plan into
// the plan idPlanejamento, filed under a new provisional institutional
// objective. The caller sets idPlanejamento, nmPlanejamento and the plan's
// dates (null when the plan has none). The copy is one transaction: the
// objective and every point are stored, or nothing.
class TfrmDuplicarPonto : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmDuplicarPonto(QWidget *parent = nullptr);

    int idPlanejamento = 0;
    QString nmPlanejamento;
    QDateTime dtInicio, dtFim;

    QLabel *lblPlanejamento = nullptr;
    QComboBox *cbbPlanejamento = nullptr;
    QPushButton *btnDuplicar = nullptr;

    // Copies the points of `origem` into `destino` under a new provisional
    // objective; returns the objective's key. Any error or a procedure that
    // does not answer 1 undoes everything and raises.
    static int Duplica(int origem, int destino, const QString &nmPlanejamento, const QDateTime &inicio,
                       const QDateTime &fim);

public slots:
    void btnDuplicarClick();

protected:
    void FormShow() override;
};
