#pragma once
#include <QList>
#include <QString>

class QComboBox;
class QTreeWidget;
class TProcedimento;

// What the SWOT point register and the point dialog share: the lookup lists,
// the procedure parameters and the point's branch list.
//
// The branch list is a plain QTreeWidget of checkable rows (key in
// Qt::UserRole), ticked rows bold in teal; `todas` lists every branch with the
// point's ticked, otherwise only the point's. Reloading keeps the ticks the
// user changed and has not saved yet.
namespace PontoSWOT {

struct Dados {
    QString dsPonto, dsJustificativa, dsEspecificidade;
    int idTipoSWOT = 0, idObjetivo = 0, idSWOT = 0;
    bool flAprovado = false;
};

// " -- SELECIONE O TIPO SWOT -- " + the types; " -- SELECIONE O OBJETIVO -- "
// + every objective; " -- SELECIONE O SWOT -- " + the analyses. The entry of
// `chave` is chosen when it is at least 1, else the first.
void MontaTipos(QComboBox *cbb, int chave);
void MontaObjetivos(QComboBox *cbb, int chave);
void MontaAnalises(QComboBox *cbb, int chave);

// The inputs of SPIvltPontoSWOT / SPUvltPontoSWOT (the key is the caller's):
// stamped with the server's time and the logged-in user.
void DeclaraParametros(TProcedimento &sp);
void PreencheParametros(TProcedimento &sp, const Dados &d);

// "Cadastrado por: <nome> | Em: dd/MM/yyyy HH:mm:ss"
QString TextoCadastro(const QString &nmUsuario, const QVariant &dtRegistro);

// The branch list.
void PreparaLista(QTreeWidget *lista);
void CarregaFiliais(QTreeWidget *lista, int idPontoSWOT, bool todas);
void MarcaTodas(QTreeWidget *lista, bool marcar);
QList<int> FiliaisMarcadas(const QTreeWidget *lista);
// The point's links replaced by `filiais`: inside the caller's transaction
// when one is open, else in one of its own. Raises ErroBanco on any refusal.
void GravaFiliais(int idPontoSWOT, const QList<int> &filiais);

// Bold teal for ticked rows (the look of every SWOT list).
void DestacaMarcados(QTreeWidget *lista);

} // namespace PontoSWOT
