#pragma once
#include "admin/cadadministracao.h"

#include <QDateTime>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TListaVinculos;

// Users of the installation (window "TfrmCadUsuario"): registered by RegistraCadastroUsuarios.
void RegistraCadastroUsuarios();

// The register of users: the person's name, the login, department, branch,
// the active flag, the exemption from working-hours control, the groups and
// the branches the user may see, saved with the user in one transaction.
//
// A new user has no password (SPIsegUsuarioAdministracao stores a value no
// digest matches): nobody enters with the login until "Redefinir senha"
// gives a temporary password, which the login then makes the user change.
// A user who has records is deactivated instead of deleted. No save may
// leave the installation without an administrator (code 114000012), and
// every change is written to the administration's audit trail.
class TfrmCadUsuario : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadUsuario(QWidget *parent = nullptr);

    QLineEdit *edtNmPessoa = nullptr;
    QLineEdit *edtNmLogin = nullptr;
    QComboBox *CmbDepartamento = nullptr;
    // Shown only when the department register offers its picker.
    QToolButton *btnDepartamento = nullptr;
    QComboBox *CmbFilial = nullptr;
    QCheckBox *chbAtivo = nullptr;
    QCheckBox *chbSemControleHorario = nullptr;
    QLabel *lblHorarioTrabalho = nullptr;
    QLabel *lblSenha = nullptr;
    TListaVinculos *lsvGrupos = nullptr;
    TListaVinculos *lsvFiliais = nullptr;
    QAction *tbtRedefinirSenha = nullptr;

    // The value SPIsegUsuarioAdministracao stores as the password of a new
    // user: not a digest, so no typed password matches it.
    static const QString SemSenha;

    // What the audit trail compares: the user as the database holds it, the
    // lookups by their names.
    struct TDados {
        QString nome, login, departamento, filial;
        bool existe = false, ativo = false, semControleHorario = false;
        QStringList grupos, filiais;
    };
    static TDados LeDados(int idPessoa);

    // A temporary password: letters and digits, none that are easily mistaken
    // for another (0/O, 1/l/I).
    static QString SenhaProvisoria();

public slots:
    void tbtIncluiClick() override;
    void tbtExcluiClick() override;
    void tbtRedefinirSenhaClick();

protected:
    void ExcluiComplementos() override;
    bool ConfereRegistro() override;
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetFields() override;
    void Foco() override;
    void GravaComplementos() override;
    QString TabelaDoRegistro() const override { return QStringLiteral("segUsuario"); }

private:
    void montaListas(int idPessoa);
    void montaDepartamentos();
    void montaFiliais();
    void mostraHorario(int idPessoa);
    void marcaFilialDoUsuario();
    void btnDepartamentoClick();
    bool ativoGravado() const;
    // A user who has records cannot be deleted: the user is deactivated
    // through an ordinary save of the record with the active flag cleared.
    void desativa();
    enum class Exclusao { Livre, EmUso, UltimoAdministrador, Excluido };
    Exclusao examinaExclusao(int idPessoa) const;

    int idDepartamento = 0, idFilial = 0;
    struct {
        int id = 0;
        QString login, nome;
    } m_excluindo;         // the user a delete in progress removes
    QVariant m_dtInativo;  // as stored for the record shown
    TDados m_antes;        // the record before the save, read inside its transaction
    int m_administradoresAntes = 0;
};
