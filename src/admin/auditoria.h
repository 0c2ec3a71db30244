#pragma once
#include "ui/simples.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataEdit;
class TGradeDados;

// The audit trail of administration (window "TfrmAuditoriaAdministracao").
void RegistraAuditoria();

// "Auditoria da Administração": the rows of velAuditoriaAdministracao, newest
// first, with the name of the user who made each change; read-only. Filters:
// the period (either end may be blank), the register ("Todos", the usual
// ones and any other the trail holds) and a text contained in the record or
// the field. A long trail is read in slices by the grid; the count grows
// meanwhile and "Cancelar" or Esc stop the reading.
class TfrmAuditoriaAdministracao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmAuditoriaAdministracao(QWidget *parent = nullptr);

    TDataEdit *edtDtInicial = nullptr;
    TDataEdit *edtDtFinal = nullptr;
    QComboBox *cbbCadastro = nullptr;
    QLineEdit *edtTexto = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnCancelaLeitura = nullptr;
    TGradeDados *dbgAuditoria = nullptr;
    QLabel *lblQtdResultado = nullptr;

    // Lists the trail with the filters as they are; false (the user told)
    // when a date is not valid.
    bool Pesquisa();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void montaCadastros();
    void mostraQtd();
};
