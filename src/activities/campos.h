#pragma once
#include <QString>
#include <QVariant>

class QAction;
class QComboBox;
class QToolButton;
class TDataEdit;
class QLineEdit;
class QWidget;

// Small pieces shared by the registers of this folder.
namespace Campos {

// A number typed in the Brazilian form ("1.234,56", "1234,56", "-0,5"; a
// plain "1234.56" is read too): the value, or a null variant for a blank
// text. Text that is no number raises ErroVelto naming it.
QVariant Real(const QString &texto);
// A whole number typed the same way ("1.234"); blank gives null.
QVariant Inteiro(const QString &texto);
// A stored value shown the Brazilian way, every digit kept ("1.234,56").
QString TextoReal(const QVariant &valor);
QString TextoInteiro(const QVariant &valor);
// Keeps typed text to digits, "." "," and a leading "-".
void SoNumeros(QLineEdit *edt);

// An edit with two buttons: on the left one that empties it (hint "Clique
// Aqui para Limpar o Campo"), on the right one that searches. Upper case,
// read-only, grey: it is filled only by the search.
struct TCampoBusca {
    QLineEdit *edit = nullptr;
    QAction *limpar = nullptr;
    QAction *buscar = nullptr;
};
TCampoBusca CampoBusca(QWidget *pai, const QString &nome);

// Selects the entry with key `chave`; none (-1) when the list lacks it.
void SelecionaChave(QComboBox *cbb, int chave);
// The key of the entry chosen, 0 for the first entry or none.
int ChaveEscolhida(const QComboBox *cbb);

// A lookup list of these windows: 20 entries open, room for 30 characters.
QComboBox *Lista(QWidget *pai, const QString &nome);
// The magnifier button beside a lookup list, with its hint.
QToolButton *BotaoPesquisa(QWidget *pai, const QString &nome, const QString &dica);
// A date field of its natural size.
TDataEdit *Data(QWidget *pai, const QString &nome);

// Where a picker opens ("esquerda"/"topo" for RegistroJanelas::abreDialogo):
// 25 pixels right of the window's client origin, on screen.
QVariantMap PosicaoDoSeletor(QWidget *janela);

} // namespace Campos
