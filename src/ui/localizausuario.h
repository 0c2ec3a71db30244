#pragma once
#include "ui/simples.h"

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

// The user finder: filters the active users by login, name or branch as the
// user types, and returns one (double click or Enter on the list). The
// caller owns the window and reads idUsuario()/nmUsuario() after OK.
class TfrmLocalizaUsuario : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmLocalizaUsuario(QWidget *parent = nullptr);

    QComboBox *cbbLocaliza = nullptr;
    QLineEdit *edtLocaliza = nullptr;
    QLabel *lblDica = nullptr;
    QTreeWidget *lvUsuario = nullptr;

    // The chosen user (0 / empty before a choice).
    int idUsuario() const;
    QString nmUsuario() const;

    // Runs the finder modally; true with the chosen user's key and name.
    static bool Localiza(int &idUsuario, QString &nmUsuario, QWidget *pai = nullptr);

public slots:
    void edtLocalizaChange();
    void lvUsuarioDblClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Usuario {
        int idUsuario;
        QString nmUsuario, nmLogin, nmFilial;
    };
    void abreDados();
    QList<Usuario> m_dados; // qryDados
    int m_escolhido = -1;
};
