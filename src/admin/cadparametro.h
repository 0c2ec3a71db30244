#pragma once
#include "admin/cadadministracao.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The parameters the program reads (window "TfrmCadParametro").
void RegistraCadastroParametros();

// The value of a parameter by its kind (velParametroDescricao.nmTipo):
// which column of cntParametro holds it, how a typed value is checked and
// how a stored one reads.
namespace ValorParametro {

struct TDescricao {
    QString tipo;     // Inteiro, Booleano, Texto, Decimal, Hora
    QVariant minimo;  // bounds of a number (null: none)
    QVariant maximo;
};

constexpr int TamanhoTexto = 500;

// "vlInteger", "vlBoolean", "vlDecimal" or "vlTexto" (Texto and Hora).
QString Coluna(const QString &tipo);
// Checks the value typed (`texto`; `marcado` for a Booleano). Empty when it
// is accepted, with the value to store in `valor` (null: none); otherwise
// the message for the user.
QString Confere(const TDescricao &descricao, const QString &texto, bool marcado, QVariant &valor);
// A stored value as the window and the audit trail show it (pt_BR numbers,
// "Sim"/"Não", the hour as hh:mm); empty when there is none.
QString Texto(const QString &tipo, const QVariant &valor);
// What the kind accepts, for the window ("Número inteiro de 1 a 3").
QString Regra(const TDescricao &descricao);

} // namespace ValorParametro

// "Parâmetros do Sistema": the parameters described in velParametroDescricao
// with their values in cntParametro (a described parameter missing there is
// listed empty and created when its value is saved). One value is changed
// at a time, checked by its kind and written to the column of that kind
// through SPUcntParametro_Valor, with an audit row. The program reads these
// parameters by idParametro or nmParametro, so neither is ever changed;
// nothing is inserted nor deleted here.
class TfrmCadParametro : public TCadAdministracao {
    Q_OBJECT
public:
    explicit TfrmCadParametro(QWidget *parent = nullptr);

    QLineEdit *edtNmParametro = nullptr;
    QPlainTextEdit *edtDsParametro = nullptr;
    QLabel *lblRegra = nullptr;
    QWidget *pnlValor = nullptr;
    QLineEdit *edtValor = nullptr;
    QCheckBox *chbValor = nullptr;

public slots:
    void tbtIncluiClick() override;
    void tbtExcluiClick() override;

protected:
    bool ConfereRegistro() override;
    void MontaQry(bool PreencherCampos) override;
    void SetVisible() override;
    void SetUpdate() override;
    void PreencheParametros(TProcedimento &sp) override;
    void SetFields() override;
    void Foco() override;
    void GravaComplementos() override;
    // A parameter not yet in cntParametro has no row to compare.
    QString TabelaDoRegistro() const override;

private:
    ValorParametro::TDescricao m_descricao;
    QString m_nome;
    QVariant m_valor;     // checked value to store
    QString m_valorAntes; // stored value at the start of the save's transaction
};
