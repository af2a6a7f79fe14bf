# The source folders of the two libraries, bottom layer first. A folder may include from its own
# folder and from folders of lower layers only; folders of one layer (separated by "|") are peers
# that never include each other. check_layers.cmake holds every source file to this.
#
# vestrel_core (no Widgets):
#   base         the value layer: errors, dates, clock and random sources, JSON readers, number
#                and date texts
#   platform     what differs between Windows and the systems we build on: temporary folder,
#                starting programs, opening a web page, the font folder
#   catalog      the exam catalogue: lessons, question counts, curricula, topic lists
#   models       the records of a student's coaching file
#   notes calendar resources panel   record services of one module each
#   engine       analyzer, plan generator and its steps, plan editor, repeated-topic report
#   printing     PDF fonts, page/box/text painting of printed documents, the weekly programme PDF
#                and the print bridge
#   backend      the backend client: sign-in, session, token refresh, table requests
#   update       update check and installer download
#   performance programme counselling   module rules on top of the engine and printing
#   store        data store interface, cloud store, backend rows, id rules, save queue
# vestrel_ui:
#   theme, widgets, pages (the page contract), one folder per module's pages, the panel, the app
# Modules, libraries of their own that the program loads on first use (platform/module_loader.h),
# each holding what only a later screen needs, with the libraries it pulls in:
#   modules/keychain   the credential store through QtKeychain
#   modules/print      the system print dialog and printing a PDF (Qt PrintSupport, Qt PDF)
set(VESTREL_CORE_LAYERS
    "base"
    "platform"
    "catalog"
    "models"
    "notes|calendar|resources|panel|engine|printing|backend|update"
    "performance|programme|counselling|store")
set(VESTREL_UI_LAYERS
    "theme"
    "widgets"
    "pages"
    "pages/sign_in|pages/performance|pages/programme|pages/calendar|pages/notes|pages/resources|pages/counselling"
    "pages/panel"
    "app")
set(VESTREL_MODULE_LAYERS
    "modules/keychain|modules/print")

# The folders of one library's layers as a flat list.
function(vestrel_layer_folders out)
    set(folders)
    foreach(layer IN LISTS ARGN)
        string(REPLACE "|" ";" peers "${layer}")
        list(APPEND folders ${peers})
    endforeach()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The .cpp and .h files directly inside the given folders of src/.
function(vestrel_folder_sources out)
    set(files)
    foreach(folder IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
