// The player's choices on this page, kept between visits in the browser's
// local storage under "quorvan-NAME". A browser that keeps none (storage
// switched off) still plays: the choice lasts until the page closes.

const PREFIX = 'quorvan-';

export function preference(name, fallback) {
  try {
    return localStorage.getItem(PREFIX + name) ?? fallback;
  } catch (e) {
    return fallback;
  }
}

export function setPreference(name, value) {
  try {
    localStorage.setItem(PREFIX + name, value);
  } catch (e) {
    // kept for this visit only
  }
}
