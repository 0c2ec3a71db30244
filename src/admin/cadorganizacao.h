/*
 * Declares the six register forms built on TCadAdministracao, together with the function that
 * registers them by name. Each form keeps public pointers to the controls its constructor creates,
 * and overrides the base hooks for query, columns, parameters, fields and focus. The forms with
 * combos also keep the chosen foreign key in a private int. SetFields sets that int, and
 * RetornaDados and the montaX helpers reselect it after rebuilding the lists.
 */
#pragma once
#include "admin/cadadministracao.h"

// Forward declarations are enough because the classes hold only pointers to these widgets.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// The organisation of an installation that keeps its own reference data:
// companies ("TfrmCadEmpresa"), branches ("TfrmCadFilial"), regions
// ("TfrmCadRegional"), departments ("TfrmCadDepartamento") and the protocol
// destinations ("TfrmCadDestino") with their subjects ("TfrmCadAssunto").
// Each is a plain register of one table through its SPI/SPU/SPD; the
// insert, change and delete buttons need the administration code.
void RegistraCadastrosOrganizacao();

class TfrmCadEmpresa : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadEmpresa(QWidget *parent = nullptr);
    // All control pointers stay null until the constructor creates the controls.
    QLineEdit *edtNmFantasia = nullptr, *edtNmRazaoSocial = nullptr;
    QCheckBox *chbFlDesativado = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

class TfrmCadFilial : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadFilial(QWidget *parent = nullptr);
    QLineEdit *edtNmFilial = nullptr;
    QComboBox *CmbEmpresa = nullptr, *CmbFilialAdministrativa = nullptr;
    // Set through ListaComBusca in the constructor, and connected there to the company picker.
    QToolButton *btnEmpresa = nullptr;
    QCheckBox *chbFlDesativada = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaEmpresas();
    // Foreign keys of the loaded record, 0 when null. They outlive list rebuilds, so montaEmpresas
    // and RetornaDados can reselect them.
    int idEmpresa = 0, idFilialAdministrativa = 0;
};

class TfrmCadRegional : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadRegional(QWidget *parent = nullptr);
    QLineEdit *edtNmRegional = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

class TfrmCadDepartamento : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadDepartamento(QWidget *parent = nullptr);
    QLineEdit *edtNmDepartamento = nullptr;
    QComboBox *CmbResponsavel = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    // Bound into the list query so that the record's own head always appears among the choices.
    int idResponsavel = 0;
};

class TfrmCadDestino : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadDestino(QWidget *parent = nullptr);
    QLineEdit *edtNmDestino = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
};

class TfrmCadAssunto : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadAssunto(QWidget *parent = nullptr);
    QLineEdit *edtDsAssunto = nullptr;
    QComboBox *CmbDestino = nullptr;
    // Set through ListaComBusca, then connected to the destination picker.
    QToolButton *btnDestino = nullptr;

protected:
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;

private:
    void montaDestinos();
    // Set from the record or the picker, then reselected by montaDestinos.
    int idDestino = 0;
};
