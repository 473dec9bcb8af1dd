-- What a PostgreSQL server needs before the schema: case-insensitive text,
-- and the old engine's functions that SQLite gets from the program (the same
-- results for the same arguments). Names are folded to lower case by the
-- server, so "Len(x)" and "len(x)" are the same call. "Int" is a reserved
-- word there and can be called only as "int"(x); statements use floor(x).

CREATE EXTENSION IF NOT EXISTS citext;

CREATE FUNCTION len(text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT char_length($1) $$;

CREATE FUNCTION mid(s text, start integer, count integer) RETURNS text
  LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  IF start < 1 THEN
    RAISE EXCEPTION 'Invalid procedure call or argument';
  END IF;
  RETURN substr(s, start, greatest(count, 0));
END $$;

CREATE FUNCTION mid(s text, start integer) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT mid(s, start, char_length(s)) $$;

CREATE FUNCTION nz(anycompatible, anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, $2) $$;
CREATE FUNCTION nz(integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;
CREATE FUNCTION nz(bigint) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;
CREATE FUNCTION nz(double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, 0) $$;

-- The leading number of a text; spaces anywhere are skipped, reading stops
-- at the first character that cannot continue the number.
CREATE FUNCTION val(text) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT COALESCE((regexp_match(regexp_replace($1, '\s', '', 'g'),
                                '^([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)'))[1]::double precision, 0)
$$;

CREATE FUNCTION "int"(double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT floor($1) $$;
CREATE FUNCTION fix(double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc($1) $$;
CREATE FUNCTION sgn(double precision) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT sign($1)::integer $$;

CREATE FUNCTION sqr(x double precision) RETURNS double precision
  LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
  IF x < 0 THEN
    RAISE EXCEPTION 'Invalid procedure call or argument';
  END IF;
  RETURN sqrt(x);
END $$;

-- The database orders and compares in "C"; letters outside ASCII change
-- case by the Unicode rules, as in the program.
CREATE FUNCTION ucase(text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT upper($1 COLLATE "und-x-icu") $$;
CREATE FUNCTION lcase(text) RETURNS text
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT lower($1 COLLATE "und-x-icu") $$;

-- Position (from 1) of the second text in the first, letter case ignored; 0 when absent.
CREATE FUNCTION instr(start integer, hay text, needle text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT AS $$
  SELECT CASE WHEN p = 0 THEN 0 ELSE p + greatest(start, 1) - 1 END
  FROM (SELECT strpos(lower(substr(hay, greatest(start, 1)) COLLATE "und-x-icu"),
                      lower(needle COLLATE "und-x-icu")) AS p) AS found
$$;
CREATE FUNCTION instr(hay text, needle text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT instr(1, hay, needle) $$;

CREATE FUNCTION str(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE FUNCTION str(double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1::text $$;
CREATE FUNCTION cstr(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE FUNCTION cstr(double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1::text $$;

-- Halves round to even, as the old engine's conversions do.
CREATE FUNCTION cint(double precision) RETURNS bigint
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1)::bigint $$;
CREATE FUNCTION clng(double precision) RETURNS bigint
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1)::bigint $$;
CREATE FUNCTION cdbl(double precision) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;

CREATE FUNCTION iif(boolean, anycompatible, anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $$;

-- A row inserted without its one-column integer key gets the largest key + 1,
-- as SQLite numbers it. The schema tool puts this on every such table.
CREATE FUNCTION calvento_number_row() RETURNS trigger
  LANGUAGE plpgsql AS $$
DECLARE
  key_column text := TG_ARGV[0];
  next_key integer;
BEGIN
  IF to_jsonb(NEW) ->> key_column IS NULL THEN
    EXECUTE format('SELECT COALESCE(max(%I), 0) + 1 FROM %I.%I', key_column, TG_TABLE_SCHEMA, TG_TABLE_NAME)
      INTO next_key;
    NEW := jsonb_populate_record(NEW, jsonb_build_object(key_column, next_key));
  END IF;
  RETURN NEW;
END $$;
