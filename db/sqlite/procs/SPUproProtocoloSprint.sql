-- Updates every column of a sprint-protocol. With @nrPrioridade null the
-- stored priority stays while the responsible stays; a new responsible gets
-- one more than his highest in the sprint, and no responsible gets 1.
-- -1 when there is no such row.
UPDATE proProtocoloSprint
SET nrPrioridade = COALESCE(:nrPrioridade,
        CASE WHEN idUsuarioResponsavel IS NULLIF(:idUsuarioResponsavel, 0) THEN nrPrioridade
             WHEN NULLIF(:idUsuarioResponsavel, 0) IS NULL THEN 1
             ELSE (SELECT IFNULL(MAX(PS.nrPrioridade), 0) + 1 FROM proProtocoloSprint PS
                   WHERE PS.idSprint = :idSprint AND PS.idUsuarioResponsavel = :idUsuarioResponsavel
                     AND PS.idProtocoloSprint <> :idProtocoloSprint) END),
    idProtocolo = :idProtocolo, idSprint = :idSprint, idUsuarioResponsavel = NULLIF(:idUsuarioResponsavel, 0),
    nrProgresso = IFNULL(:nrProgresso, 0), dtPrevisao = :dtPrevisao, dtEntrega = :dtEntrega,
    dsObservacoes = :dsObservacoes, idDepartamento = :idDepartamento, idUsuarioInseriu = :idUsuarioInseriu
WHERE idProtocoloSprint = :idProtocoloSprint;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;
