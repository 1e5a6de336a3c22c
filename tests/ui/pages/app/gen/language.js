const LANGUAGE_MAP = {
  de_DE: { lang: "de-DE", dir: "ltr" },
  en_US: { lang: "en-US", dir: "ltr" },
  he_IL: { lang: "he-IL", dir: "rtl" }
};
