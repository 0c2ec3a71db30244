#pragma once
#include "data/geral.h"

#include "data/linhascompactas.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <QVector>

class QSortFilterProxyModel;
class TConsulta;

// The rows of one query, held compactly (TLinhasCompactas) as the driver
// gives them; a row is unpacked and its values normalised
// (TConsulta::normaliza) when it is shown, sorted or asked for, so a list
// pays only for the cells used and a result of millions of rows stays in a
// bounded amount of memory. The first rows are read at once; the rest of a
// long result is read in slices from the event loop (the window keeps
// answering, rows appear as they arrive), and can be stopped. Holds the
// columns a window chose to show. Without chosen columns every field shows,
// titled by its name; once AdicionaColuna is called only the added columns
// show, in the order added.
class TModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    // Role with the raw value of a cell (used for sorting).
    static constexpr int PapelValor = Qt::UserRole + 1;

    struct Coluna {
        int campo;  // index in the row
        QString titulo;
        int largura;
        TFormatoColunaDbGrid formato;
    };

    using QAbstractTableModel::QAbstractTableModel;
    ~TModeloGrade() override;

    // Takes the open result of `consulta` (which may be run again afterwards
    // for another result): rows for about TempoPrimeiraLeituraMs are read
    // now, the rest later (lendo()).
    void carrega(TConsulta &consulta);
    void limpa();
    void limpaColunas();

    // A long result still being read.
    bool lendo() const { return m_lendo; }
    // Stops reading: the rows read stay, interrompida() tells the list is partial.
    void cancelaLeitura();
    bool interrompida() const { return m_interrompida; }
    // Reads the rest now (callers that need every row, or the connection).
    void concluiLeitura();
    // Bytes held for the rows.
    qsizetype bytes() const { return m_linhas.bytes(); }

    static constexpr int TempoPrimeiraLeituraMs = 20;
    // Longest a slice of the reading keeps the event loop waiting.
    static constexpr int TempoFatiaMs = 25;
    // Column changes between iniciaLote() and terminaLote() reach the views
    // as one reset (a window choosing its columns one by one).
    void iniciaLote();
    void terminaLote();
    // False when the field is not in the result.
    bool adicionaColuna(const QString &campo, const QString &titulo, int largura, TFormatoColunaDbGrid formato);

    int rowCount(const QModelIndex &pai = {}) const override;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    const QStringList &campos() const { return m_campos; }
    int indiceCampo(const QString &campo) const;
    QVariant valor(int linha, const QString &campo) const;
    int larguraColuna(int coluna) const;

    // The text a cell shows in a format (pt_BR, independent of the machine).
    static QString formata(const QVariant &valor, TFormatoColunaDbGrid formato);

    // The view asks for a sort (header click, sortByColumn): the grid puts
    // its sorting proxy in front (ordenacaoPedida) only then.
    void sort(int coluna, Qt::SortOrder ordem = Qt::AscendingOrder) override;

signals:
    void ordenacaoPedida(int coluna, Qt::SortOrder ordem);
    // Rows arrived or the reading ended (stopped, failed or complete).
    void leituraAlterada();
    // The reading failed part-way: the rows read stay, the message says why.
    void leituraFalhou(const QString &mensagem);

private:
    Coluna coluna(int c) const;
    QVariant celula(int linha, int campo) const;
    const QVector<QVariant> &linhaLida(int linha) const;
    // Reads rows for up to `ms` milliseconds (all of them when ms < 0).
    void leLinhas(int ms);
    void publica();
    void fatia();
    void encerraLeitura();
    // Gives the freed blocks back to the system when `bytesLiberados` (what
    // the rows dropped held) reaches BytesParaDevolver.
    void liberaMemoria(qsizetype bytesLiberados);
    static constexpr qsizetype BytesParaDevolver = 8 * 1024 * 1024;

    QStringList m_campos;
    int m_qtdLinhas = 0; // rows the views know of
    TLinhasCompactas m_linhas;
    // Rows unpacked lately (the view paints row by row, a sort compares two).
    struct LinhaLida {
        int linha = -1;
        QVector<QVariant> valores;
    };
    mutable LinhaLida m_lidas[4];
    mutable int m_proximaLida = 0;
    QVector<Coluna> m_colunas;
    bool m_emLote = false, m_resetAberto = false;

    QSqlQuery m_cursor;
    bool m_lendo = false, m_interrompida = false, m_fatiaAgendada = false;
    QElapsedTimer m_desdePublicacao;
    quint64 m_leitura = 0; // which result the scheduled slice belongs to
};

// The list grid of the record forms: a sortable table over TModeloGrade with
// whole-row selection; the current row is the record the form works on. The
// view shows the model itself until the first sort, then the model through a
// sorting proxy (whose mapping costs memory and time on every insertion of a
// long list that is never sorted).
// Double click and Enter on a row emit `escolhido`.
class TGradeDados : public QTableView, public IGradeDados {
    Q_OBJECT
public:
    explicit TGradeDados(QWidget *pai = nullptr);

    // Reads the rows of the query (a long result goes on being read after
    // this returns, see TModeloGrade) and selects the first one.
    void carrega(TConsulta &consulta);
    bool lendo() const { return m_modelo->lendo(); }
    void cancelaLeitura() { m_modelo->cancelaLeitura(); }
    void concluiLeitura() { m_modelo->concluiLeitura(); }
    void limpa();
    // Back to all fields, each under its own name (before the window sets columns).
    void limpaColunas();
    // Between these the columns chosen reach the view at once, at the end.
    void iniciaColunas();
    void terminaColunas();
    void adicionaColuna(const QString &campo, const QString &titulo, int largura,
                        TFormatoColunaDbGrid formato) override;

    int linhas() const;
    bool vazia() const { return linhas() == 0; }
    // Row of the model under the current row of the view (-1 with none).
    int linhaAtual() const;
    void selecionaLinha(int linhaModelo);
    // A field of the current row (null with no row).
    QVariant valor(const QString &campo) const;
    TModeloGrade *modelo() const { return m_modelo; }

signals:
    void escolhido();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void aplicaLarguras();
    void ajustaAoConteudo();
    void usaOrdem();
    bool ordenada() const;

    TModeloGrade *m_modelo;
    QSortFilterProxyModel *m_ordem;
    bool m_ajustePendente = false;
    bool m_colunasEmLote = false;
    int m_linhaLote = -1; // current row when iniciaColunas() was called
};
