-- The requester has (or has not) acknowledged the rejection; -1 when there is no such protocol.
UPDATE proProtocolo SET flRejeicaoLida = :flRejeicaoLida WHERE idProtocolo = :idProtocolo;
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;
