#pragma once
#include "admin/cadadministracao.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Groups and their operation codes (window "TfrmCadGrupo").
void RegistraCadastroGrupos();

// Where each operation code is used, for the permissions tree: the branch
// ("Cadastro", "Planejamento", ...) that holds a code. The map lives in one
// table (cadgrupo_arvore.cpp); a code outside it falls under
// OutrasOperacoes(), so no operation of SegOperacao is hidden.
namespace OperacoesDoGrupo {
QString RamoDaOperacao(const QString &cdOperacao);
// The branches in the order the tree shows them, "Outras operações" last.
QStringList Ramos();
QString OutrasOperacoes();
} // namespace OperacoesDoGrupo

// "Cadastro de Grupos e Permissões": the groups (SegGrupo) with their name and
// the denial flag (a denial group's codes take the right away from its users
// instead of giving it), and the group's operation codes (SegOperacaoGrupo)
// as a checkable tree of the menus and buttons they guard. A save writes the
// group, replaces its codes (SubstituiVinculos) and audits each change, in the
// framework's one transaction; a save or delete that would leave no active
// user with 114000012 "Administração" is refused and nothing is written.
// Users get a group's rights at their next login.
class TfrmCadGrupo : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadGrupo(QWidget *parent = nullptr);

    QLineEdit *edtNmGrupo = nullptr;
    QCheckBox *chbFlExclusao = nullptr;
    QTreeWidget *trvPermissoes = nullptr;
    QTreeWidget *lsvMembros = nullptr;
    QLabel *lblAvisoPermissoes = nullptr;

    // The keys (idOperacao) ticked in the tree.
    QList<int> OperacoesMarcadas() const;
    // Ticks exactly the operations of `ids` (the branches follow).
    void MarcaOperacoes(const QSet<int> &ids);
    // The tree's item of an operation code (null when it is not listed).
    QTreeWidgetItem *ItemDaOperacao(const QString &cdOperacao) const;
    // The branch item titled `ramo` (null when it holds no code).
    QTreeWidgetItem *Ramo(const QString &ramo) const;

    static QString MensagemSemAdministrador();

public slots:
    void tbtIncluiClick() override;
    void tbtExcluiClick() override;

protected:
    bool ConfereRegistro() override;
    void ExcluiComplementos() override;
    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetVisible() override;
    void SetInsert() override;
    void SetUpdate() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
    void GravaComplementos() override;
    void HabilitaDados(bool sim) override;

private:
    QPair<int, QString> m_excluindo; // the group a delete in progress removes (key, name)
    // What the group held at the start of the save's transaction.
    struct Anterior {
        QString nome;
        QString negacao;
        QSet<int> operacoes;
        int administradores = 0;
    };
    void montaTela();
    // The tree of every operation of SegOperacao, built once.
    void montaArvore();
    void carregaMembros();
    QSet<int> operacoesGravadas(int idGrupo) const;
    void leAnterior(int idGrupo);
    void defineEditavel(bool sim);
    QString textoDaOperacao(int idOperacao) const;

    Anterior m_anterior;
    // The operations the tree showed when the record was loaded: a save
    // finding others stored was overtaken by another user's.
    QSet<int> m_operacoesLidas;
    QMap<int, QTreeWidgetItem *> m_itens; // idOperacao -> item
    bool m_editavel = false;
};
