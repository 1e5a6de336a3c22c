const IDS_ACCEPT_AND_INSTALL_UPPER = { de_DE: "AKZEPTIEREN UND INSTALLIEREN", en_US: "ACCEPT AND INSTALL", he_IL: "ACCEPT AND INSTALL (he)" };
const IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL = { de_DE: "Abbrechen?", en_US: "Are you sure you wish to cancel the installation?", he_IL: "Are you sure you wish to cancel the installation? (he)" };
const IDS_CANCEL_UPPER = { de_DE: "ABBRECHEN", en_US: "CANCEL", he_IL: "CANCEL (he)" };
const IDS_LANG_ENGLISH = { de_DE: "Englisch", en_US: "English", he_IL: "English (he)" };
const IDS_LANG_GERMAN = { de_DE: "Deutsch", en_US: "German", he_IL: "German (he)" };
const IDS_LEGAL_NOTICE = { de_DE: "Mit einem Klick stimmen Sie der<br><a href=\"\" #license-agreement-link tabindex=\"1\">Lizenz</a> und dem <a href=\"\" #privacy-policy-link tabindex=\"2\">Datenschutz</a> zu.", en_US: "By clicking, you agree to the<br><a href=\"\" #license-agreement-link tabindex=\"1\">License Agreement</a> and <a href=\"\" #privacy-policy-link tabindex=\"2\">Privacy Policy</a>.", he_IL: "By clicking, you agree to the<br><a href=\"\" #license-agreement-link tabindex=\"1\">License Agreement</a> and <a href=\"\" #privacy-policy-link tabindex=\"2\">Privacy Policy</a>. (he)" };
const IDS_NO = { de_DE: "Nein", en_US: "No", he_IL: "No (he)" };
const IDS_OPTIONS = { de_DE: "Optionen", en_US: "Options", he_IL: "Options (he)" };
const IDS_ORLEX_GLIDE = { de_DE: "Orlex Glide", en_US: "Orlex Glide", he_IL: "Orlex Glide (he)" };
const IDS_PRODUCT_NAME_SETUP_CANCEL = { de_DE: "Setup abbrechen", en_US: "Setup: Cancel", he_IL: "Setup: Cancel (he)" };
const IDS_QUAYHOLD_AND_CHROME = { de_DE: "Quayhold und Chrome", en_US: "Quayhold and Chrome", he_IL: "Quayhold and Chrome (he)" };
const IDS_QUAYHOLD_AND_EDGE = { de_DE: "Quayhold und Edge", en_US: "Quayhold and Edge", he_IL: "Quayhold and Edge (he)" };
const IDS_REPAIR_UPPER = { de_DE: "REPARIEREN", en_US: "REPAIR", he_IL: "REPAIR (he)" };
const IDS_TIRVO_GLIDE = { de_DE: "Tirvo Glide", en_US: "Tirvo Glide", he_IL: "Tirvo Glide (he)" };
const IDS_UNINSTALL_UPPER = { de_DE: "DEINSTALLIEREN", en_US: "UNINSTALL", he_IL: "UNINSTALL (he)" };
const IDS_VELOBRIX_GLIDE = { de_DE: "Velobrix Glide", en_US: "Velobrix Glide", he_IL: "Velobrix Glide (he)" };
const IDS_YES = { de_DE: "Ja", en_US: "Yes", he_IL: "Yes (he)" };
const STRING_MAP = {
  "IDS_ACCEPT_AND_INSTALL_UPPER": IDS_ACCEPT_AND_INSTALL_UPPER,
  "IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL": IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL,
  "IDS_CANCEL_UPPER": IDS_CANCEL_UPPER,
  "IDS_LANG_ENGLISH": IDS_LANG_ENGLISH,
  "IDS_LANG_GERMAN": IDS_LANG_GERMAN,
  "IDS_LEGAL_NOTICE": IDS_LEGAL_NOTICE,
  "IDS_NO": IDS_NO,
  "IDS_OPTIONS": IDS_OPTIONS,
  "IDS_ORLEX_GLIDE": IDS_ORLEX_GLIDE,
  "IDS_PRODUCT_NAME_SETUP_CANCEL": IDS_PRODUCT_NAME_SETUP_CANCEL,
  "IDS_QUAYHOLD_AND_CHROME": IDS_QUAYHOLD_AND_CHROME,
  "IDS_QUAYHOLD_AND_EDGE": IDS_QUAYHOLD_AND_EDGE,
  "IDS_REPAIR_UPPER": IDS_REPAIR_UPPER,
  "IDS_TIRVO_GLIDE": IDS_TIRVO_GLIDE,
  "IDS_UNINSTALL_UPPER": IDS_UNINSTALL_UPPER,
  "IDS_VELOBRIX_GLIDE": IDS_VELOBRIX_GLIDE,
  "IDS_YES": IDS_YES
};
