#pragma once
#include "data/geral.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVariantList>
#include <QVector>

class QSortFilterProxyModel;
class TConsulta;

// The rows of one query, read whole (values normalised by TConsulta), and the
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

    // Reads every row. With the same fields as the previous result the chosen
    // columns stay, and choosing them again (in the same order) is free;
    // confirmaColunas drops those not chosen again.
    void carrega(TConsulta &consulta);
    void confirmaColunas();
    void limpa();
    void limpaColunas();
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

private:
    Coluna coluna(int c) const;

    QStringList m_campos;
    QVector<QVariantList> m_linhas;
    QVector<Coluna> m_colunas;
    // After a load that kept the columns: how many were chosen again (-1: none kept).
    int m_confirmadas = -1;
};

// The list grid of the record forms: a sortable table over TModeloGrade with
// whole-row selection; the current row is the record the form works on.
// Double click and Enter on a row emit `escolhido`.
class TGradeDados : public QTableView, public IGradeDados {
    Q_OBJECT
public:
    explicit TGradeDados(QWidget *pai = nullptr);

    // Reads every row of the query and selects the first one.
    void carrega(TConsulta &consulta);
    void limpa();
    // Back to all fields, each under its own name (before the window sets columns).
    void limpaColunas();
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

    TModeloGrade *m_modelo;
    QSortFilterProxyModel *m_ordem;
    bool m_ajustePendente = false;
    quint64 m_reinicios = 0; // model resets so far
};
